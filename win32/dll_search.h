#pragma once
// Where a program may load DLLs from. A downloaded program sits in the Downloads folder,
// often beside files the user never looked at, and system components (the shell, COM, WIC,
// theming) load DLLs by name long after the program has started; none of them may come from
// the program's folder or the current folder.

namespace win32 {

// Restricts every later load of a DLL by name, ours and the system's, to the system
// folder, and takes the current folder out of the search. The first call of a program's
// entry, before anything could load a DLL.
void restrictDllSearch() noexcept;

}  // namespace win32
