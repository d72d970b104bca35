/*
 * Connects window handles to C++ objects: createWindow passes the object through CreateWindowExW,
 * and windowProcedure stores it in the window's user data at WM_NCCREATE and looks it up there for
 * later messages. A class must be registered through registerClass before createWindow uses its
 * name. The exception sink is shared by all targets.
 */
#include "gui/window_target.h"

namespace gui {

namespace {

ExceptionSink exceptionSink = nullptr;

}  // namespace

ExceptionSink WindowTarget::setExceptionSink(ExceptionSink sink) noexcept {
    const ExceptionSink previous = exceptionSink;
    exceptionSink = sink;
    return previous;
}

const wchar_t* WindowTarget::registerClass(const wchar_t* className, UINT style, HICON icon) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = &WindowTarget::windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    WNDCLASSEXW existing{};
    // A name already registered keeps its first style and icon; those of a later call are ignored.
    if (!GetClassInfoExW(windowClass.hInstance, className, &existing)) {
        RegisterClassExW(&windowClass);
    }
    return className;
}

bool WindowTarget::isLayerWindow(HWND hwnd) {
    // Compares the class's procedure, not the window's own, so subclassing a single window does
    // not change the answer.
    return reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)) ==
           &WindowTarget::windowProcedure;
}

HWND WindowTarget::createWindow(const wchar_t* className, DWORD exStyle, DWORD style,
                                const wchar_t* title, int x, int y, int width, int height,
                                HWND parent, int id) {
    // For a child window this parameter carries the identifier; for others it would be a menu
    // handle, so id is dropped.
    const auto menu =
        (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu,
                    GetModuleHandleW(nullptr), this);
    return window_.get();
}

LRESULT WindowTarget::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultHandling(message, wParam, lParam);
}

LRESULT WindowTarget::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window_.get(), message, wParam, lParam);
}

LRESULT CALLBACK WindowTarget::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam) noexcept {
    auto* target = reinterpret_cast<WindowTarget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        target = static_cast<WindowTarget*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
        // Set before the handler runs, because defaultHandling takes the handle from window_ while
        // CreateWindowExW has not yet returned.
        if (target != nullptr) target->window_.reset(hwnd);
    }
    if (target == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);

    // Stays 0 when the handler throws; for WM_NCCREATE that makes the creation fail.
    LRESULT result = 0;
    try {
        result = target->handleMessage(message, wParam, lParam);
    } catch (...) {
        if (exceptionSink != nullptr && target->reports_.shouldReport(message)) {
            const FailureReports::Open open;
            exceptionSink(std::current_exception());
        }
    }
    if (message == WM_NCDESTROY) {
        // The system has destroyed the window: the owner lets the handle go.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // Released, not reset, since reset would destroy the window a second time.
        target->window_.release();
    }
    return result;
}

}  // namespace gui
