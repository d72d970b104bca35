// Windows: qbank.exe started with CreateProcessW, its output captured in files.
#include "win32/windows_api.h"

#include <stdexcept>

#include "qbank_process.h"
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

// A file handle that the child inherits, closed with its owner.
class InheritedFile {
  public:
    InheritedFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        handle_ = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot open a capture file");
        }
    }
    InheritedFile(const InheritedFile&) = delete;
    InheritedFile& operator=(const InheritedFile&) = delete;
    ~InheritedFile() { CloseHandle(handle_); }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

}  // namespace

int runQbankWithOutputIn(const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const std::filesystem::path& outFile,
                         const std::filesystem::path& errFile) {
    std::wstring commandLine = quoted(programPath());
    for (const std::string& argument : arguments) {
        commandLine += L" " + quoted(win32::toWide(argument));
    }

    DWORD exitCode = 0;
    {
        const InheritedFile out(outFile, GENERIC_WRITE, CREATE_ALWAYS);
        const InheritedFile err(errFile, GENERIC_WRITE, CREATE_ALWAYS);
        const InheritedFile in(L"NUL", GENERIC_READ, OPEN_EXISTING);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(programPath().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                            nullptr, workingFolder.c_str(), &startup, &process)) {
            throw std::runtime_error("cannot start qbank.exe, error " +
                                     std::to_string(GetLastError()));
        }
        CloseHandle(process.hThread);
        const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
        if (!ended) {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 5000);
        }
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        if (!ended) {
            throw std::runtime_error("qbank.exe did not end within a minute");
        }
    }

    return static_cast<int>(exitCode);
}

RunningQbank::RunningQbank(const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingFolder) {
    std::wstring commandLine = quoted(programPath());
    for (const std::string& argument : arguments) {
        commandLine += L" " + quoted(win32::toWide(argument));
    }
    const InheritedFile out(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
    const InheritedFile in(L"NUL", GENERIC_READ, OPEN_EXISTING);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = out.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(programPath().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, workingFolder.c_str(), &startup, &process)) {
        throw std::runtime_error("cannot start qbank.exe, error " + std::to_string(GetLastError()));
    }
    CloseHandle(process.hThread);
    process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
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
