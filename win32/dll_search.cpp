#include "win32/dll_search.h"

#include <string>

#include "win32/windows_api.h"

namespace win32 {
namespace {

// Whether restrictDllSearch set the whole restriction, for loadSystemLibrary.
bool systemFolderOnly = false;

// The decimal digits of `value`: std::to_wstring would link the C library's whole printf
// machinery (some 23 KB) into every program for this one number.
std::wstring decimal(DWORD value) {
    std::wstring digits;
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

[[noreturn]] void stopUnrestricted(DWORD error) noexcept {
    const std::wstring text =
        L"Windows refused to restrict where this program loads DLLs from (error " +
        decimal(error) +
        L"), so it stops: a DLL lying beside it or in the current folder could be loaded.\r\n";
    // A console program (or one whose errors go to a file or pipe) writes it there; a window
    // program shows it.
    const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
    if (standardError != nullptr && standardError != INVALID_HANDLE_VALUE &&
        GetFileType(standardError) != FILE_TYPE_UNKNOWN) {
        DWORD written = 0;
        if (GetConsoleMode(standardError, &written)) {
            WriteConsoleW(standardError, text.data(), static_cast<DWORD>(text.size()), &written,
                          nullptr);
        } else {
            const std::string narrow(text.begin(), text.end());  // the text is ASCII
            WriteFile(standardError, narrow.data(), static_cast<DWORD>(narrow.size()), &written,
                      nullptr);
        }
    } else {
        // kernel32's own message box: no other DLL is needed to show it.
        FatalAppExitW(0, text.c_str());
    }
    ExitProcess(kDllSearchRefusedExitCode);
}

}  // namespace

SetDefaultDllDirectoriesCall findSetDefaultDllDirectories() noexcept {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (kernel32 == nullptr) return nullptr;
    return reinterpret_cast<SetDefaultDllDirectoriesCall>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
}

DllSearch restrictDllSearch() noexcept {
    return restrictDllSearch(findSetDefaultDllDirectories());
}

DllSearch restrictDllSearch(SetDefaultDllDirectoriesCall setDefaultDllDirectories) noexcept {
    if (setDefaultDllDirectories != nullptr &&
        !setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        stopUnrestricted(GetLastError());
    }
    // For anything that still asks for the classic search order, and the whole restriction
    // that a system without SetDefaultDllDirectories has.
    if (!SetDllDirectoryW(L"")) {
        stopUnrestricted(GetLastError());
    }
    systemFolderOnly = setDefaultDllDirectories != nullptr;
    return systemFolderOnly ? DllSearch::kSystemFolderOnly : DllSearch::kCurrentFolderLeftOut;
}

void* loadSystemLibrary(const wchar_t* name) noexcept {
    if (systemFolderOnly) {
        return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    // Without the loader update the flag is refused: the DLL's full path in the system
    // folder, whose own imports are then looked for beside it first.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace win32
