#pragma once
// Windows: every process of one start of qbank.exe in one job, the started one and all that
// it starts (the console host's qbank.exe, the conhost.exe that Wine starts for a new
// console), so that a run ends only when none of them is left to hold its captures, and a run
// that overstays is ended whole.

#include "win32/windows_api.h"

#include "win32/scoped.h"

namespace qbank::test {

class ProcessTree {
  public:
    // Throws when the job cannot be made.
    ProcessTree();

    // Takes in a process started suspended, before it can start any other, and lets it run.
    void adopt(HANDLE process, HANDLE thread) const;
    // Whether every process of the tree has ended within the time.
    bool awaitEmpty(DWORD milliseconds) const;
    // How many of its processes run now.
    unsigned running() const;
    // Ends every process of the tree; whether they were gone within the time.
    bool end(DWORD milliseconds) const;

  private:
    win32::ScopedHandle job_;
};

}  // namespace qbank::test
