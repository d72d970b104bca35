#pragma once
// The shell operation through which the offer window opens its pages, in a table of its own
// so that a test can stand in for the shell: one that runs a message loop while it opens a
// page, as the shell's dialogs and hand-offs to other programs may.

#include <functional>

#include "win32/windows_api.h"

namespace thanks {

struct ShellSystem {
    std::function<HINSTANCE(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                            LPCWSTR directory, INT show)>
        shellExecute;
};

// The real operation (ShellExecuteW).
ShellSystem realShellSystem();
// The table the offer window calls through; it starts as realShellSystem().
ShellSystem& shellSystem();

}  // namespace thanks
