// Linked into every Windows test program, so that a program that ends without a word still
// says how far it came. When QB_START_RECORD names a file (tools/wine-test-exec sets it for
// each start), the program adds a line to it:
//   started              its own code runs, before any other static object is made
//   exception <code>     an exception that nothing handled ends it (a crash): it says so on
//                        standard error and ends with the exception's code
//   exited               it ends through the C runtime's exit (a return from main, exit())
// A record without "started" is a start that Wine ended before the program's code ran; one
// with "started" only is a program that ended by ExitProcess, abort or TerminateProcess, or by
// a fault that the system does not hand to the program, such as a stack overflow. (Wine calls
// no thread-storage callback of the program at ExitProcess, so that end cannot be told apart.)
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

wchar_t recordPath[MAX_PATH * 2];

void note(const char* line) {
    if (recordPath[0] == L'\0') return;
    const HANDLE file =
        CreateFileW(recordPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(lstrlenA(line)), &written, nullptr);
    CloseHandle(file);
}

// Records the exception and ends the program with its code, as Windows does without a
// debugger. Wine would start its debugger instead, whose crash dialog on the test screen
// waits for a click until the test's time runs out.
LONG WINAPI noteException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& what = *exception->ExceptionRecord;
    char line[80];
    std::snprintf(line, sizeof line, "exception 0x%08lX\n",
                  static_cast<unsigned long>(what.ExceptionCode));
    note(line);
    std::fprintf(stderr, "unhandled exception 0x%08lX at %p: the program ends\n",
                 static_cast<unsigned long>(what.ExceptionCode), what.ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), what.ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The C runtime's last exit handler: it was the first registered.
void noteExit() {
    note("exited\n");
}

struct StartRecord {
    StartRecord() {
        const DWORD size = GetEnvironmentVariableW(L"QB_START_RECORD", recordPath, MAX_PATH * 2);
        if (size == 0 || size >= MAX_PATH * 2) {
            recordPath[0] = L'\0';
            return;
        }
        // The programs that this one starts are not this start.
        SetEnvironmentVariableW(L"QB_START_RECORD", nullptr);
        note("started\n");
        SetUnhandledExceptionFilter(&noteException);
        std::atexit(&noteExit);
    }
};

// Made before every static object of default priority: a program that ends while those are
// made (before its first line) has said that it started.
__attribute__((init_priority(101))) StartRecord startRecord;

}  // namespace
