#include "win32/dll_search.h"

#include <string>

#include "win32/windows_api.h"

namespace win32 {
namespace {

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

void restrictDllSearch() noexcept {
    // Imported, not looked up: the release check reads the import to see that a program
    // restricts its search (Windows 7 has the call with its 2011 loader update).
    restrictDllSearch(&SetDefaultDllDirectories);
}

void restrictDllSearch(SetDefaultDllDirectoriesCall setDefaultDllDirectories) noexcept {
    if (!setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        stopUnrestricted(GetLastError());
    }
    // For anything that still asks for the classic search order.
    SetDllDirectoryW(L"");
}

}  // namespace win32
