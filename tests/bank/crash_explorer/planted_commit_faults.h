#pragma once
// Faults planted into the real POSIX logic of the commit's recovery through its system calls,
// and the explorations that must find them.

#include "bank_fixture.h"
#include "exploration.h"

namespace bank::explorer {

// A recovery that puts prepared files in place and removes the journal with no folder flush
// between: a crash after the journal's removal can keep it and lose a replace.
void recoveryReplacesNotFlushed(posix::PosixCalls& calls);

// While a journal is there, a level file beside a prepared file of its size reads as that
// prepared file, to every process but the commit's own: the recovery takes a level for new by
// its size alone.
void levelTakenForNewBySize(posix::PosixCalls& calls);

// A commit of three levels, its recovery stopped dead after each of its steps.
Exploration commitWithItsRecoveryStopped(const BankFixture&, const SystemCallFault& fault,
                                         ReplaceMode mode);

// A commit of three levels whose new sets are as long as the old.
Exploration commitOfLevelsThatKeepTheirSize(const BankFixture&, const SystemCallFault& fault,
                                            ReplaceMode mode);

}  // namespace bank::explorer
