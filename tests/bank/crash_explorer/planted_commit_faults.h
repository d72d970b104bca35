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

// A prepared file shorter than its new content reads as zeros, whatever it holds: the
// recovery takes any cut prepared file for its own.
void cutPreparedFileReadsAsNothing(posix::PosixCalls& calls);

// A lock that cannot be asked about reads as held: the commit takes its journal for locked
// where no lock can be taken.
void unaskableLockTakenAsHeld(posix::PosixCalls& calls);

// The recovery of a commit of three levels (each of two blocks) that ended while it wrote its
// prepared files, one of which holds a set of questions of the user's, not a part of its
// content; stopped dead after each of its steps.
Exploration cutCommitBesideAFileNotItsOwn(const BankFixture&, const SystemCallFault& fault,
                                          ReplaceMode mode);

// A commit of three levels where the folder's file system takes no locks: it refuses and
// leaves the folder as it was, also when stopped dead after any of its steps.
Exploration commitWithoutLocks(const BankFixture&, const SystemCallFault& fault,
                               ReplaceMode mode);

// A commit of three levels, its recovery stopped dead after each of its steps.
Exploration commitWithItsRecoveryStopped(const BankFixture&, const SystemCallFault& fault,
                                         ReplaceMode mode);

// A commit of three levels whose new sets are as long as the old.
Exploration commitOfLevelsThatKeepTheirSize(const BankFixture&, const SystemCallFault& fault,
                                            ReplaceMode mode);

}  // namespace bank::explorer
