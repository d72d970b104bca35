#include "gui/graphic_control.h"

#include "win32/scoped.h"
#include "win32/utf16.h"

namespace gui {

TGraphicControl::~TGraphicControl() {
    // The window goes while this part of the object still exists.
    window().reset();
}

TControl::WindowClass TGraphicControl::windowClass() const {
    // Siblings above clip the painting, so a later control is not painted over.
    return {className(), WS_CLIPSIBLINGS};
}

void TGraphicControl::makeWindow(const WindowClass& windowClass, DWORD style, HWND parent,
                                 int id) {
    registerClass(windowClass.name, 0, nullptr);
    createWindow(windowClass.name, windowClass.exStyle, style & ~WS_TABSTOP,
                 win32::toWide(storedText()).c_str(), bounds_.left, bounds_.top, bounds_.width,
                 bounds_.height, parent, id);
}

void TGraphicControl::stackAboveEarlierGraphicControls() {
    // Siblings run from the top of the z-order down. The new control goes directly above
    // the topmost graphic control that exists already, or to the bottom when it is the
    // first, so graphic controls stack in creation order below every standard control.
    // On a form, the layer's own windows among the controls are the graphic controls.
    HWND parent = GetParent(Handle());
    HWND topmostGraphic = nullptr;
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling != nullptr;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != Handle() && isLayerWindow(sibling)) {
            topmostGraphic = sibling;
            break;
        }
    }
    HWND insertAfter = HWND_BOTTOM;
    if (topmostGraphic != nullptr) {
        HWND above = GetWindow(topmostGraphic, GW_HWNDPREV);
        if (above == Handle()) return;  // already in place
        insertAfter = above != nullptr ? above : HWND_TOP;
    }
    SetWindowPos(Handle(), insertAfter, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

AccessibleFacts TGraphicControl::accessibleFacts() const {
    AccessibleFacts facts = TControl::accessibleFacts();
    facts.focusable = false;
    return facts;
}

void TGraphicControl::invalidate() {
    if (Handle() != nullptr) InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT TGraphicControl::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            const win32::PaintScope painting(Handle());
            paint(painting.get());
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // paint covers every pixel
        case WM_GETOBJECT:
            if (const LRESULT answer =
                    answerAccessibleObject(Handle(), wParam, lParam, accessibleFacts())) {
                return answer;
            }
            return defaultHandling(message, wParam, lParam);
        case BM_CLICK:
            // As a standard button does: the control's default action.
            if (!defaultAction()) return defaultHandling(message, wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            // A graphic control cannot hold the focus: it goes back to the form.
            SetFocus(GetParent(Handle()));
            return 0;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

}  // namespace gui
