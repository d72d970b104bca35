#include "gui/window_target.h"

#include <exception>
#include <utility>

#include "gui/application.h"

namespace gui {

WindowTarget::~WindowTarget() {
    destroyWindow();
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
    if (!GetClassInfoExW(windowClass.hInstance, className, &existing)) {
        RegisterClassExW(&windowClass);
    }
    return className;
}

bool WindowTarget::isLayerWindow(HWND hwnd) {
    return reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)) ==
           &WindowTarget::windowProcedure;
}

HWND WindowTarget::createWindow(const wchar_t* className, DWORD exStyle, DWORD style,
                                const wchar_t* title, int x, int y, int width, int height,
                                HWND parent, int id) {
    const auto menu =
        (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu,
                    GetModuleHandleW(nullptr), this);
    return hwnd_;
}

void WindowTarget::destroyWindow() {
    if (hwnd_ == nullptr) return;
    // From now on the window's messages get the system's handling: the object may be
    // half destroyed already.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(std::exchange(hwnd_, nullptr));
}

LRESULT WindowTarget::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultHandling(message, wParam, lParam);
}

LRESULT WindowTarget::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK WindowTarget::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam) noexcept {
    auto* target = reinterpret_cast<WindowTarget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        target = static_cast<WindowTarget*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
        if (target != nullptr) target->hwnd_ = hwnd;
    }
    if (target == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);

    LRESULT result = 0;
    try {
        result = target->handleMessage(message, wParam, lParam);
    } catch (...) {
        Application->handleException(std::current_exception());
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        target->hwnd_ = nullptr;
    }
    return result;
}

}  // namespace gui
