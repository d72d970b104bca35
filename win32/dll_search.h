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

// How far the search is restricted.
enum class DllSearch {
    kSystemFolderOnly,     // every load by name: the system folder only
    kCurrentFolderLeftOut  // Windows 7 without its 2011 loader update: the current folder is
                           // left out, the program's own folder is still searched
};

// kernel32's SetDefaultDllDirectories, looked up at run time: a Windows 7 without its 2011
// loader update (KB2533623) lacks it, and an import of it would stop the program in the
// loader before it could say anything. Null where it is missing.
SetDefaultDllDirectoriesCall findSetDefaultDllDirectories() noexcept;

// Restricts every later load of a DLL by name, ours and the system's, to the system
// folder, and takes the current folder out of the search. The first call of a program's
// entry, before anything could load a DLL. Without SetDefaultDllDirectories (null) only the
// current folder is left out, and loadSystemLibrary loads by full path. When Windows
// refuses, the program does not go on unrestricted: it says why (on the standard error when
// it has one, else in a message box) and ends with kDllSearchRefusedExitCode.
DllSearch restrictDllSearch() noexcept;
DllSearch restrictDllSearch(SetDefaultDllDirectoriesCall setDefaultDllDirectories) noexcept;

// A DLL of the system folder, by its name ("oleacc.dll"): from the system folder only,
// whichever restriction is in place. Null when it cannot be loaded.
void* loadSystemLibrary(const wchar_t* name) noexcept;

}  // namespace win32
