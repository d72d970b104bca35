// Windows: qbank.exe started with CreateProcessW, its output captured in files.
#include "win32/windows_api.h"

#include <cwchar>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "desktop/retry_log.h"
#include "process_tree_windows.h"
#include "qbank_process.h"
#include "win32/scoped.h"
#include "win32/utf16.h"

namespace qbank::test {
namespace {

// One argument quoted so that the C runtime's (and CommandLineToArgvW's) splitting gives it
// back unchanged: backslashes count only before a quote.
std::wstring quoted(const std::wstring& argument) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            text.append(backslashes * 2 + 1, L'\\');
        } else {
            text.append(backslashes, L'\\');
        }
        backslashes = 0;
        text.push_back(c);
    }
    text.append(backslashes * 2, L'\\');
    text.push_back(L'"');
    return text;
}

// The program's full path, found once before any test runs in another folder.
const std::wstring& programPath() {
    static const std::wstring path = [] {
        const std::wstring given = win32::toWide(QBANK_PROGRAM);
        wchar_t full[MAX_PATH * 4];
        const DWORD size = GetFullPathNameW(given.c_str(), MAX_PATH * 4, full, nullptr);
        return size == 0 ? given : std::wstring(full, size);
    }();
    return path;
}

// A file handle that the child inherits. Shared for deleting: a console made for the child
// (Wine's conhost) may hold the inherited handles a moment after the child has ended, and
// the capture is removed once it has been read.
win32::ScopedHandle inheritedFile(const std::filesystem::path& path, DWORD access,
                                  DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    win32::ScopedHandle file{CreateFileW(path.c_str(), access,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!file) {
        throw std::runtime_error("cannot open a capture file");
    }
    return file;
}

// A pipe (read end, write end) whose child's end alone is inherited: the read end when
// `childReads`, else the write end.
std::pair<win32::ScopedHandle, win32::ScopedHandle> pipe(bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!CreatePipe(&reader, &writer, &inherit, 0)) {
        throw std::runtime_error("cannot make a pipe");
    }
    SetHandleInformation(childReads ? writer : reader, HANDLE_FLAG_INHERIT, 0);
    return {win32::ScopedHandle{reader}, win32::ScopedHandle{writer}};
}

// The test's environment with QBANK_UTF8=1 added, as CreateProcessW takes it.
std::wstring environmentWithUtf8Switch() {
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; entry != nullptr && *entry != L'\0';
         entry += wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"QBANK_UTF8=", 11) != 0) {
            block += entry;
            block.push_back(L'\0');
        }
    }
    FreeEnvironmentStringsW(strings);
    block += L"QBANK_UTF8=1";
    block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// A thread that the run waits for only so long: a pipe end that some process outside the run
// still held would keep it reading or writing for ever. It owns all that it uses, so one that
// does not end can be left to the test program's exit.
class Worker {
  public:
    template <class Work>
    explicit Worker(Work work) {
        auto owned = std::make_unique<Work>(std::move(work));
        thread_.reset(CreateThread(nullptr, 0, &run<Work>, owned.get(), 0, nullptr));
        if (!thread_) throw std::runtime_error("cannot start a thread");
        owned.release();
    }
    // Whether it ended within the time; if not, the read or write that it waits in is
    // cancelled and it has a second more.
    bool join(DWORD milliseconds) const {
        if (WaitForSingleObject(thread_.get(), milliseconds) == WAIT_OBJECT_0) return true;
        CancelSynchronousIo(thread_.get());
        return WaitForSingleObject(thread_.get(), 1000) == WAIT_OBJECT_0;
    }

  private:
    template <class Work>
    static DWORD WINAPI run(void* parameter) {
        const std::unique_ptr<Work> work(static_cast<Work*>(parameter));
        try {
            (*work)();
        } catch (...) {
            // Nothing crosses a thread's start; the run finds the capture short.
        }
        return 0;
    }

    win32::ScopedHandle thread_;
};

// Starts qbank.exe in the folder with the three standard handles; its process handle, for
// the caller to close. With a code page, it starts in a console of its own through the
// console host, which sets the code page first. With a tree, it is in it before it runs.
HANDLE startQbank(const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder, HANDLE in, HANDLE out, HANDLE err,
                  const ProgramStreams& streams = {}, const ProcessTree* tree = nullptr) {
    std::wstring commandLine = quoted(programPath());
    for (const std::string& argument : arguments) {
        commandLine += L" " + quoted(win32::toWide(argument));
    }
    std::wstring application = programPath();
    DWORD flags = CREATE_UNICODE_ENVIRONMENT;
    if (tree != nullptr) flags |= CREATE_SUSPENDED;
    if (streams.consoleCodePage != 0) {
        application = win32::toWide(QBANK_CONSOLE_HOST);
        commandLine = quoted(std::as_const(application)) + L" " +
                      std::to_wstring(streams.consoleCodePage) + L" " + commandLine;
        flags |= CREATE_NEW_CONSOLE;
    }
    std::wstring environment;
    if (streams.utf8Switch) environment = environmentWithUtf8Switch();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Wine now and then refuses a start under load with ERROR_INTERNAL_ERROR, before the
    // program runs at all; such a start is tried again, and said, any other failure is the
    // test's.
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                           environment.empty() ? nullptr : environment.data(),
                           workingFolder.c_str(), &startup, &process)) {
            error = ERROR_SUCCESS;
            break;
        }
        error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR) break;
        desktoptest::noteRetry(
            "startQbank: Wine refused to start qbank.exe (CreateProcessW "
            "error ERROR_INTERNAL_ERROR); start " +
            std::to_string(attempt) + " of 3" + (attempt < 3 ? ", trying again" : ", giving up"));
        if (attempt < 3) Sleep(100);
    }
    if (error != ERROR_SUCCESS) {
        throw std::runtime_error("cannot start qbank.exe, error " + std::to_string(error));
    }
    const win32::ScopedHandle thread{process.hThread};
    win32::ScopedHandle started{process.hProcess};
    if (tree != nullptr) tree->adopt(started.get(), thread.get());
    return started.release();
}

}  // namespace

int runQbankWithOutputIn(const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                         const ProgramStreams& streams) {
    win32::ScopedHandle in;
    win32::ScopedHandle inWriter;
    if (streams.input) {
        std::tie(in, inWriter) = pipe(true);
    } else {
        in = inheritedFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    }
    win32::ScopedHandle out;
    win32::ScopedHandle outReader;
    if (streams.outputPipe) {
        std::tie(outReader, out) = pipe(false);
    } else if (streams.outputClosed) {
        // The reader goes before the program starts: every write fails.
        out = std::move(pipe(false).second);
        if (!win32::ScopedHandle(CreateFileW(outFile.c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))) {
            throw std::runtime_error("cannot make a capture file");
        }
    } else {
        out = inheritedFile(outFile, GENERIC_WRITE, CREATE_ALWAYS);
    }
    const win32::ScopedHandle err = inheritedFile(errFile, GENERIC_WRITE, CREATE_ALWAYS);
    const ProcessTree tree;
    const win32::ScopedHandle process{
        startQbank(arguments, workingFolder, in.get(), out.get(), err.get(), streams, &tree)};
    in.reset();
    out.reset();
    std::optional<Worker> drainer;
    if (streams.outputPipe) {
        // Read to the end as "| more" would, into the capture file.
        drainer.emplace([reader = std::move(outReader), outFile] {
            const win32::ScopedHandle capture{CreateFileW(outFile.c_str(), GENERIC_WRITE, 0,
                                                          nullptr, CREATE_ALWAYS,
                                                          FILE_ATTRIBUTE_NORMAL, nullptr)};
            char buffer[4096];
            DWORD got = 0;
            while (ReadFile(reader.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
                DWORD put = 0;
                WriteFile(capture.get(), buffer, got, &put, nullptr);
            }
        });
    }
    std::optional<Worker> feeder;
    if (streams.input) {
        // From a thread: more than a pipe holds waits until the program reads it.
        feeder.emplace([text = streams.input, writer = std::move(inWriter)]() mutable {
            std::size_t done = 0;
            while (done < text->size()) {
                DWORD put = 0;
                if (!WriteFile(writer.get(), text->data() + done,
                               static_cast<DWORD>(text->size() - done), &put, nullptr) ||
                    put == 0) {
                    break;  // the program stopped reading
                }
                done += put;
            }
            writer.reset();  // the end of the input
        });
    }
    // Every wait is bounded and says which step did not end. The run is over only when the
    // whole tree has gone: Wine's conhost, given the console host's handles, holds the
    // captures a while after qbank.exe; a capture deleted then would vanish later from under
    // the test's clean-up.
    const std::string started = streams.consoleCodePage != 0
                                    ? "the console host, and qbank.exe in its console,"
                                    : "qbank.exe";
    std::string failure;
    if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        failure = started + " did not end within a minute";
    } else if (!tree.awaitEmpty(30000)) {
        failure = started +
                  " ended, but a process started beside it (such as Wine's conhost.exe for "
                  "its console) still ran 30 s later, holding its standard handles";
    }
    if (!failure.empty() && !tree.end(10000)) {
        failure += "; nor did its processes end within 10 s when terminated";
    }
    if (feeder && !feeder->join(10000)) {
        failure += (failure.empty() ? "" : "; and ") +
                   std::string("the writer of qbank.exe's standard input did not end 10 s after "
                               "its processes had gone");
    }
    if (drainer && !drainer->join(10000)) {
        failure += (failure.empty() ? "" : "; and ") +
                   std::string("the reader of qbank.exe's output pipe did not end 10 s after its "
                               "processes had gone");
    }
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    return static_cast<int>(exitCode);
}

RunningQbank::RunningQbank(const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingFolder) {
    const win32::ScopedHandle in = inheritedFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const win32::ScopedHandle out = inheritedFile(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
    process_ = reinterpret_cast<std::intptr_t>(
        startQbank(arguments, workingFolder, in.get(), out.get(), out.get()));
    running_ = true;
}

RunningQbank::~RunningQbank() {
    kill();
}

void RunningQbank::kill() {
    if (!running_) {
        return;
    }
    running_ = false;
    const HANDLE process = reinterpret_cast<HANDLE>(process_);
    TerminateProcess(process, 137);
    WaitForSingleObject(process, 30000);
    CloseHandle(process);
}

}  // namespace qbank::test
