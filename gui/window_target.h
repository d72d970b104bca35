#pragma once
// The dispatch boundary of every window the layer creates: one static window procedure
// that stores the object at WM_NCCREATE and forwards each message to its handleMessage.
// No C++ exception crosses it: whatever a handler throws is handed to the application's
// exception report, and the message counts as handled.

#include "win32/windows_api.h"

namespace gui {

class WindowTarget {
  public:
    WindowTarget() = default;
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;
    virtual ~WindowTarget();

    HWND windowHandle() const { return hwnd_; }

    // Registers a window class whose windows are dispatched to their WindowTarget; returns
    // the class atom name. Registering the same name again is harmless.
    static const wchar_t* registerClass(const wchar_t* className, UINT style, HICON icon);

  protected:
    // Creates the window; the object receives its messages from WM_NCCREATE on.
    HWND createWindow(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* title,
                      int x, int y, int width, int height, HWND parent);
    void destroyWindow();

    // May throw: the boundary catches it.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;

    HWND hwnd_ = nullptr;
};

}  // namespace gui
