#pragma once
// The dispatch boundary of every window the layer creates (the application's window, forms
// and graphic controls): one class registration and one static window procedure that
// stores the object at WM_NCCREATE and forwards each message to its handleMessage. No C++
// exception crosses it: whatever a handler throws is handed to the application's exception
// report, and the message counts as handled.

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
    // Whether the window is one of the layer's, dispatched by its window procedure.
    static bool isLayerWindow(HWND hwnd);

  protected:
    // Creates the window; the object receives its messages from WM_NCCREATE on.
    // parent is the owner of a top-level window; id is a child window's identifier.
    HWND createWindow(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* title,
                      int x, int y, int width, int height, HWND parent, int id = 0);
    // Destroys the window without calling back into the object.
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
