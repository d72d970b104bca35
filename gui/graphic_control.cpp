#include "gui/graphic_control.h"

#include <exception>

#include "gui/application.h"

namespace gui {

namespace {

bool isGraphicControlWindow(HWND hwnd, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)) == procedure;
}

}  // namespace

TGraphicControl::~TGraphicControl() {
    // The window outlives this part of the object (TControl destroys it): from now on its
    // messages get the system's handling.
    if (handle_ != nullptr) SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
}

TControl::WindowClass TGraphicControl::windowClass() const {
    // Siblings above clip the painting, so a later control is not painted over.
    return {className(), WS_CLIPSIBLINGS};
}

void TGraphicControl::createHandle(HWND parent, int id, const Scaling& scaling) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TGraphicControl::windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className();
    WNDCLASSEXW existing{};
    if (!GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing)) {
        RegisterClassExW(&windowClass);
    }

    TControl::createHandle(parent, id, scaling);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    stackAboveEarlierGraphicControls();
}

void TGraphicControl::stackAboveEarlierGraphicControls() {
    // Siblings run from the top of the z-order down. The new control goes directly above
    // the topmost graphic control that exists already, or to the bottom when it is the
    // first, so graphic controls stack in creation order below every standard control.
    HWND parent = GetParent(handle_);
    HWND topmostGraphic = nullptr;
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling != nullptr;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != handle_ && isGraphicControlWindow(sibling, &windowProcedure)) {
            topmostGraphic = sibling;
            break;
        }
    }
    HWND insertAfter = HWND_BOTTOM;
    if (topmostGraphic != nullptr) {
        HWND above = GetWindow(topmostGraphic, GW_HWNDPREV);
        if (above == handle_) return;  // already in place
        insertAfter = above != nullptr ? above : HWND_TOP;
    }
    SetWindowPos(handle_, insertAfter, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TGraphicControl::invalidate() {
    if (handle_ != nullptr) InvalidateRect(handle_, nullptr, FALSE);
}

LRESULT TGraphicControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paintStruct{};
            HDC dc = BeginPaint(handle_, &paintStruct);
            try {
                paint(dc);
            } catch (...) {
                EndPaint(handle_, &paintStruct);
                throw;
            }
            EndPaint(handle_, &paintStruct);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // paint covers every pixel
        case WM_SETFOCUS:
            // A graphic control cannot hold the focus: it goes back to the form.
            SetFocus(GetParent(handle_));
            return 0;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

LRESULT TGraphicControl::defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TGraphicControl::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam) noexcept {
    auto* control = reinterpret_cast<TGraphicControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (control == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    try {
        return control->handleMessage(message, wParam, lParam);
    } catch (...) {
        Application->handleException(std::current_exception());
        return 0;
    }
}

}  // namespace gui
