#pragma once
// What the shell's taskbar would show of a program, read from outside: the windows that get
// a button (visible, and unowned and no tool window, or marked WS_EX_APPWINDOW), and a
// stand-in for a person clicking a button. (Wine gives no other program's icons.)

#include <string>
#include <vector>

#include "win32/windows_api.h"

namespace desktoptest {

// The program's top-level windows that have a taskbar button, in z-order.
std::vector<HWND> taskbarWindows(DWORD processId);

// What the taskbar does with a click on a window's button: it brings that window to the
// foreground.
void clickTaskbarButton(HWND hwnd);

// A window of the test's own over `area` that is the foreground window while it exists, as
// another program's window would be. (One over the whole screen would count as a full-screen
// window to Wine's desktop.)
class CoveringWindow {
  public:
    explicit CoveringWindow(const RECT& area);
    ~CoveringWindow();
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;
    HWND handle() const { return hwnd_; }
    // Handles what the system sent the window (activation); call it while waiting.
    void pumpMessages() const;

  private:
    HWND hwnd_ = nullptr;
};

// Whether `window` lies above `other` in the z-order of top-level windows.
bool isAbove(HWND window, HWND other);

}  // namespace desktoptest
