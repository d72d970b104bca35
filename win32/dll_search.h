#pragma once
// Where a program may load DLLs from. A downloaded program sits in the Downloads folder,
// often beside files the user never looked at, and system components (the shell, COM, WIC,
// theming) load DLLs by name long after the program has started; none of them may come from
// the program's folder or the current folder.

namespace win32 {

// The exit code of a program that stops because Windows refused to restrict its search.
constexpr int kDllSearchRefusedExitCode = 3;

// kernel32's SetDefaultDllDirectories, or a stand-in for a test.
using SetDefaultDllDirectoriesCall = int(__stdcall*)(unsigned long directories);

// Restricts every later load of a DLL by name, ours and the system's, to the system
// folder, and takes the current folder out of the search. The first call of a program's
// entry, before anything could load a DLL. When Windows refuses, the program does not go on
// unrestricted: it says why (on the standard error when it has one, else in a message box)
// and ends with kDllSearchRefusedExitCode.
void restrictDllSearch() noexcept;
void restrictDllSearch(SetDefaultDllDirectoriesCall setDefaultDllDirectories) noexcept;

}  // namespace win32
