#pragma once
// The dispatch boundary of every window the layer creates (the application's window, forms
// and graphic controls): one class registration and one static window procedure that
// stores the object at WM_NCCREATE and forwards each message to its handleMessage. No C++
// exception crosses it: whatever a handler throws goes to the exception sink that the
// program installs, and the message counts as handled. Every failure of something the user
// did is handed on; one of a message that the system repeats on its own is handed on once
// until the user acts again (failure_reports.h).
//
// The target does not own its window: the OwnedWindow it is given holds the handle from
// WM_NCCREATE on and destroys it; the target lets it go when the system destroys it.

#include <exception>

#include "gui/failure_reports.h"
#include "gui/owned_window.h"
#include "win32/windows_api.h"

namespace gui {

// Receives an exception that a handler threw; must not throw.
using ExceptionSink = void (*)(std::exception_ptr error) noexcept;

class WindowTarget {
  public:
    explicit WindowTarget(OwnedWindow& window) : window_(window) {}
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;
    virtual ~WindowTarget() = default;

    HWND windowHandle() const { return window_.get(); }

    // Registers a window class whose windows are dispatched to their WindowTarget; returns
    // the class atom name. Registering the same name again is harmless.
    static const wchar_t* registerClass(const wchar_t* className, UINT style, HICON icon);
    // Whether the window is one of the layer's, dispatched by its window procedure.
    static bool isLayerWindow(HWND hwnd);

    // Where handlers' exceptions go from now on; returns the sink before. With none, an
    // exception is dropped at the boundary.
    static ExceptionSink setExceptionSink(ExceptionSink sink) noexcept;

  protected:
    // Creates the window into the owner; the object receives its messages from WM_NCCREATE
    // on. parent is the owner of a top-level window; id is a child window's identifier.
    HWND createWindow(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* title,
                      int x, int y, int width, int height, HWND parent, int id = 0);

    // May throw: the boundary catches it.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;

    OwnedWindow& window_;
    FailureReports reports_;
};

}  // namespace gui
