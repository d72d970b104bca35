/*
 * Groups a started program and its descendants in a Windows job object, whose handle is the only
 * state. The caller starts the process suspended and hands it to adopt, which assigns it to the
 * job before resuming it. After that awaitEmpty polls the job's count of active processes, and end
 * terminates the job and then waits through the same poll.
 */
#include "process_tree_windows.h"

#include <stdexcept>
#include <string>

namespace qbank::test {

ProcessTree::ProcessTree() : job_(CreateJobObjectW(nullptr, nullptr)) {
    // A test program that dies takes the tree with it.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job_ || !SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                                          sizeof limits)) {
        throw std::runtime_error("cannot make a job for qbank.exe's processes");
    }
}

void ProcessTree::adopt(HANDLE process, HANDLE thread) const {
    if (!AssignProcessToJobObject(job_.get(), process)) {
        // Read at once, because the calls below can overwrite the thread's last error.
        const DWORD error = GetLastError();
        // Ended before it runs: a process outside the tree would not be waited for.
        TerminateProcess(process, 99);
        ResumeThread(thread);
        throw std::runtime_error("cannot put qbank.exe into its job, error " +
                                 std::to_string(error));
    }
    ResumeThread(thread);
}

unsigned ProcessTree::running() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting,
                                   sizeof accounting, nullptr)) {
        throw std::runtime_error("cannot count the processes of qbank.exe's job");
    }
    return accounting.ActiveProcesses;
}

bool ProcessTree::awaitEmpty(DWORD milliseconds) const {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    // The count is checked before the deadline, so an empty job gives true even with a time of 0.
    while (running() != 0) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(10);
    }
    return true;
}

bool ProcessTree::end(DWORD milliseconds) const {
    TerminateJobObject(job_.get(), 99);
    return awaitEmpty(milliseconds);
}

}  // namespace qbank::test
