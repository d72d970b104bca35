/*
 * Paints a flat button and turns mouse messages into clicks. Messages update two flags, pointer
 * over and left button held; the state derived from them picks the look and caption colour that
 * paint hands to paintFlatButton. Mouse capture spans the time from press to release, and a
 * release inside the client area while the button is held calls click().
 */
#include "gui/flat_speed_button.h"

#include <oleacc.h>
#include <windowsx.h>

#include "gui/solid_fill.h"
#include "win32/scoped.h"
#include "win32/utf16.h"

namespace gui {

void paintFlatButton(HDC dc, int width, int height, const FlatButtonLook& look,
                     const std::wstring& caption, HFONT font, TColor textColor) {
    if (width <= 0 || height <= 0) return;
    fillFrame(dc, width, height, look.topLeftFrame, look.bottomRightFrame);
    fillRect(dc, {1, 1, width - 1, height - 1}, look.face);

    // The caption rectangle moves without changing size: at 80 by 25 it is 1,1 to 79,24 at rest
    // and 2,2 to 80,25 when pressed.
    RECT textRect{1 + look.captionShift, 1 + look.captionShift, width - 1 + look.captionShift,
                  height - 1 + look.captionShift};
    const win32::Selection selectedFont(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, colorToRgb(textColor));
    // No accelerators: "&" is an ordinary character.
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

FlatButtonColors TFlatSpeedButton::colors() const {
    FlatButtonColors colors = colors_;
    // The idle face in colors_ is always replaced here, by the parent's colour or the control's
    // own; the other five colours pass through.
    colors.color = parentColor_ && Parent() != nullptr ? Parent()->Color() : Color();
    return colors;
}

void TFlatSpeedButton::setColors(bool parentColor, const FlatButtonColors& colors) {
    parentColor_ = parentColor;
    colors_ = colors;
    invalidate();
}

void TFlatSpeedButton::paint(HDC dc) {
    RECT client{};
    GetClientRect(Handle(), &client);
    const bool contrast = highContrast();
    const FlatButtonState shown = state();
    paintFlatButton(dc, client.right, client.bottom,
                    flatButtonLook(contrast ? kHighContrastFlatButton : colors(), shown),
                    win32::toWide(Caption()), fontHandle(),
                    flatButtonCaptionColor(FontColor(), shown, contrast));
}

AccessibleFacts TFlatSpeedButton::accessibleFacts() const {
    AccessibleFacts facts = Clickable::accessibleFacts();
    // Without a designed name, the caption as it stands now is reported.
    if (facts.name.empty()) facts.name = win32::toWide(Caption());
    facts.role = ROLE_SYSTEM_PUSHBUTTON;
    facts.defaultAction = kDefaultActionName;
    return facts;
}

bool TFlatSpeedButton::contains(POINT point) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return PtInRect(&client, point) != FALSE;
}

void TFlatSpeedButton::showState(bool pointerOver, bool leftButtonHeld) {
    if (pointerOver == pointerOver_ && leftButtonHeld == leftButtonHeld_) return;
    const FlatButtonState before = state();
    pointerOver_ = pointerOver;
    leftButtonHeld_ = leftButtonHeld;
    // Different flags can give the same state: a release outside goes from held to not held, idle
    // both times, and needs no repaint.
    if (state() != before) invalidate();
}

void TFlatSpeedButton::pointerMoved(POINT point) {
    const bool over = contains(point);
    // One request yields one WM_MOUSELEAVE, so it is made once per entry; if it fails, the flag
    // stays false and the next move tries again.
    if (over && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    showState(over, leftButtonHeld_);
}

void TFlatSpeedButton::leftButtonReleased(POINT point) {
    const bool wasHeld = leftButtonHeld_;
    const bool over = contains(point);
    // The held flag is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that
    // handler then finds no press to abandon. This is why wasHeld is saved first.
    showState(over, false);
    if (GetCapture() == Handle()) ReleaseCapture();
    // Called last, so a handler that opens a message box runs with the press and the capture
    // already ended.
    if (wasHeld && over) click();
}

LRESULT TFlatSpeedButton::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed: under capture the pointer may be left of or above the button,
    // and -5 must not read as 65531. Only the mouse cases use the point.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_MOUSEMOVE:
            pointerMoved(point);
            return 0;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            // While the button is held the capture keeps reporting moves; leave it to them.
            if (!leftButtonHeld_) showState(false, false);
            return 0;
        case WM_LBUTTONDOWN:
            // The capture makes sure the release is seen, wherever it happens.
            SetCapture(Handle());
            showState(contains(point), true);
            return 0;
        case WM_LBUTTONUP:
            leftButtonReleased(point);
            return 0;
        case WM_CAPTURECHANGED:
            // Capture taken away (another window, a message box): the press is abandoned.
            if (reinterpret_cast<HWND>(lParam) != Handle() && leftButtonHeld_) {
                showState(pointerOver_, false);
            }
            return 0;
        default:
            return TGraphicControl::handleMessage(message, wParam, lParam);
    }
}

}  // namespace gui
