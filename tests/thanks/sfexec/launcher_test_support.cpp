/*
 * Supports tests that start a probe program and then check what it saw and left behind. The probe
 * writes its start conditions to a record file, which is read back here, either at once or by
 * polling until a deadline. LauncherTest ties the helpers together: it puts the record path and
 * probe settings into the environment before a start, and takes the end messages and the record
 * away afterwards so that the next start begins clean. Changes to the environment, the current
 * directory and the temp folder are undone by destructors.
 */
#include "launcher_test_support.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace thanks::test {

namespace {

// Takes the file's bytes as wchar_t units without any conversion. The division drops an incomplete
// last unit: 7 bytes give 3 characters. A file that cannot be opened gives an empty text, which
// readProbeRecord reports as no record.
std::wstring fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

// One entry of the system's extended handle list (SystemExtendedHandleInformation).
struct HandleEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handleValue;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG handleAttributes;
    ULONG reserved;
};
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    // Declared with one element, but the system writes `count` entries in a row, so the buffer
    // must extend well past this struct.
    HandleEntry entries[1];
};
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004L);

// NtQuerySystemInformation, taken with a plain number for the information class: the SDK's
// enumeration has no name for the extended handle list.
using QuerySystemInformation = LONG(NTAPI*)(ULONG infoClass, PVOID buffer, ULONG length,
                                            PULONG returned);

QuerySystemInformation querySystemInformation() {
    const FARPROC query =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation");
    if (query == nullptr) throw std::runtime_error("NtQuerySystemInformation is missing");
    return reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(query));
}

std::size_t listedHandleCount() {
    // Starts at 1 MiB and doubles on each length mismatch. The list covers the whole system and
    // can grow between two calls, so a size reported by one call might be too small for the next.
    std::vector<std::byte> buffer(1 << 20);
    for (;;) {
        ULONG length = 0;
        const LONG status =
            querySystemInformation()(kSystemExtendedHandleInformation, buffer.data(),
                                     static_cast<ULONG>(buffer.size()), &length);
        if (status == kInfoLengthMismatch) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0) throw std::runtime_error("the system's handle list is not available");
        break;
    }
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    const ULONG_PTR self = GetCurrentProcessId();
    std::size_t count = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i) {
        if (list->entries[i].processId == self) ++count;
    }
    return count;
}

}  // namespace

// Expects six lines in a fixed order. Fewer lines, as in a missing or half-written file, give
// nullopt, which lets awaitProbeRecord try again.
std::optional<ProbeRecord> readProbeRecord(const std::filesystem::path& file) {
    std::wistringstream lines(fileText(file));
    ProbeRecord record;
    std::wstring processId, flags, show;
    if (!std::getline(lines, record.commandLine) || !std::getline(lines, record.currentDirectory) ||
        !std::getline(lines, record.modulePath) || !std::getline(lines, processId) ||
        !std::getline(lines, flags) || !std::getline(lines, show)) {
        return std::nullopt;
    }
    // std::stoul throws when a line holds no number, so a malformed record ends in an exception
    // and not in nullopt.
    record.processId = static_cast<DWORD>(std::stoul(processId));
    record.startupFlags = static_cast<DWORD>(std::stoul(flags));
    record.showWindow = static_cast<DWORD>(std::stoul(show));
    return record;
}

std::optional<ProbeRecord> awaitProbeRecord(const std::filesystem::path& file,
                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Reading comes before the deadline check, so even a zero timeout looks at the file once,
        // and a record written during the last sleep is still found.
        if (std::optional<ProbeRecord> record = readProbeRecord(file)) return record;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::filesystem::path testProgramFolder() {
    std::wstring path(32768, L'\0');
    // The call returns the length without the terminator, and the resize cuts the unused rest of
    // the buffer away.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return std::filesystem::path(path).parent_path();
}

std::filesystem::path probeProgram() {
    return testProgramFolder() / L"zandor.exe";
}

TempFolder::TempFolder() {
    static std::atomic<unsigned> serial{0};
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    // The process id keeps test programs running side by side apart, the serial number the folders
    // within one process: the second folder of process 1234 is sfexec-test-1234-2.
    path_ =
        std::filesystem::path(temp) / (L"sfexec-test-" + std::to_wstring(GetCurrentProcessId()) +
                                       L"-" + std::to_wstring(++serial));
    // Process ids are reused, so a folder left by an earlier run may already have this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::wstring name,
                                                     const std::optional<std::wstring>& value)
    : name_(std::move(name)) {
    // The size includes the terminator: "abc" needs 4, and the second call returns 3. An existing
    // but empty variable needs 1 and is saved as an empty string, while a missing one gives 0 and
    // stays nullopt, so the destructor removes it again.
    const DWORD needed = GetEnvironmentVariableW(name_.c_str(), nullptr, 0);
    if (needed != 0) {
        std::wstring previous(needed, L'\0');
        previous.resize(GetEnvironmentVariableW(name_.c_str(), previous.data(), needed));
        previous_ = std::move(previous);
    }
    set(value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    set(previous_);
}

void ScopedEnvironmentVariable::set(const std::optional<std::wstring>& value) {
    SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    // Throws if the folder cannot be entered; the destructor then does not run, and the directory
    // has not changed. The current directory belongs to the whole process, so other threads see
    // the change too.
    std::filesystem::current_path(folder);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::vector<MSG> takeEndMessages(HWND window) {
    std::vector<MSG> messages;
    MSG message{};
    while (PeekMessageW(&message, window, WM_APPEXECDONE, WM_APPEXECDONE, PM_REMOVE)) {
        messages.push_back(message);
    }
    return messages;
}

std::size_t openHandleCount() {
    DWORD count = 0;
    // A running process has handles open, so a count of 0 is taken as no answer.
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0) return count;
    return listedHandleCount();
}

// Members are initialized in the order of their declaration: folder_ must come before
// recordVariable_, which needs its path, and form_ before launcher_. The exit and hold variables
// start out removed, so values from the surrounding environment do not reach the probe.
LauncherTest::LauncherTest()
    : recordVariable_(L"SFEXEC_PROBE_RECORD", recordPath().wstring()),
      exitVariable_(L"SFEXEC_PROBE_EXIT", std::nullopt),
      holdVariable_(L"SFEXEC_PROBE_HOLD", std::nullopt),
      launcher_(TsfAppExec::create(&form_)) {}

std::optional<ProbeRecord> LauncherTest::takeRecord() {
    std::optional<ProbeRecord> record = readProbeRecord(recordPath());
    std::error_code ignored;
    std::filesystem::remove(recordPath(), ignored);
    return record;
}

// A failed ASSERT leaves only this function, with the message and record still in place; a caller
// that must stop as well has to check HasFatalFailure.
void LauncherTest::runProbeEndingWith(std::int64_t code) {
    setProbeExitCode(code);
    launcher_->setApplicationName("zandor.exe");
    launcher_->setWait(true);
    launcher_->Execute();
    ASSERT_EQ(launcher_->ResultCode(), -1);
    // Exit codes are compared as 32 bits: a `code` of -1 is expected back as 4294967295.
    ASSERT_EQ(launcher_->ExitCode(), static_cast<std::uint32_t>(code));
    endMessages();
    takeRecord();
}

}  // namespace thanks::test
