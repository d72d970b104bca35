#include "gui/flat_speed_button.h"

#include <windowsx.h>
#include <limits>
#include <stdexcept>

#include "gui/form.h"
#include "gui/gdi_object.h"
#include "win32/utf16.h"

namespace gui {

namespace {

TColor colorValue(std::string_view name, const PropertyValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    if (number == nullptr || *number < 0 || *number > std::numeric_limits<TColor>::max()) {
        throw std::invalid_argument(std::string(name) + ": not a colour");
    }
    return static_cast<TColor>(*number);
}

void fillRect(HDC dc, const RECT& rect, TColor color) {
    BrushHandle brush(CreateSolidBrush(colorToRgb(color)));
    FillRect(dc, &rect, brush.get());
}

}  // namespace

void paintFlatButton(HDC dc, int width, int height, const FlatButtonLook& look,
                     const std::wstring& caption, HFONT font, TColor textColor) {
    if (width <= 0 || height <= 0) return;
    // Top and left edges first; bottom and right take the corners they share.
    fillRect(dc, {0, 0, width, 1}, look.topLeftFrame);
    fillRect(dc, {0, 0, 1, height}, look.topLeftFrame);
    fillRect(dc, {0, height - 1, width, height}, look.bottomRightFrame);
    fillRect(dc, {width - 1, 0, width, height}, look.bottomRightFrame);
    fillRect(dc, {1, 1, width - 1, height - 1}, look.face);

    RECT textRect{1 + look.captionShift, 1 + look.captionShift, width - 1 + look.captionShift,
                  height - 1 + look.captionShift};
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, colorToRgb(textColor));
    // No accelerators: "&" is an ordinary character.
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

void TFlatSpeedButton::click() {
    if (OnClick) OnClick(this);
}

FlatButtonColors TFlatSpeedButton::colors() const {
    FlatButtonColors colors = colors_;
    colors.color = parentColor_ && Parent() != nullptr ? Parent()->Color() : Color();
    return colors;
}

void TFlatSpeedButton::setProperty(std::string_view name, const PropertyValue& value) {
    if (name == "ParentColor") {
        const auto* flag = std::get_if<bool>(&value);
        if (flag == nullptr) throw std::invalid_argument("ParentColor: not a Boolean");
        parentColor_ = *flag;
    } else if (name == "ColorFocused") {
        colors_.colorFocused = colorValue(name, value);
    } else if (name == "ColorDown") {
        colors_.colorDown = colorValue(name, value);
    } else if (name == "ColorBorder") {
        colors_.colorBorder = colorValue(name, value);
    } else if (name == "ColorHighLight") {
        colors_.colorHighLight = colorValue(name, value);
    } else if (name == "ColorShadow") {
        colors_.colorShadow = colorValue(name, value);
    } else {
        TGraphicControl::setProperty(name, value);
        return;
    }
    invalidate();
}

void TFlatSpeedButton::setEvent(std::string_view name, TNotifyEvent handler) {
    if (name == "OnClick") {
        OnClick = std::move(handler);
    } else {
        TGraphicControl::setEvent(name, std::move(handler));
    }
}

void TFlatSpeedButton::paint(HDC dc) {
    RECT client{};
    GetClientRect(handle_, &client);
    paintFlatButton(dc, client.right, client.bottom, flatButtonLook(colors(), state()),
                    win32::toWide(Caption()), fontHandle(), FontColor());
}

bool TFlatSpeedButton::contains(POINT point) const {
    RECT client{};
    GetClientRect(handle_, &client);
    return PtInRect(&client, point) != FALSE;
}

void TFlatSpeedButton::showState(bool pointerOver, bool leftButtonHeld) {
    if (pointerOver == pointerOver_ && leftButtonHeld == leftButtonHeld_) return;
    const FlatButtonState before = state();
    pointerOver_ = pointerOver;
    leftButtonHeld_ = leftButtonHeld;
    if (state() != before) invalidate();
}

void TFlatSpeedButton::pointerMoved(POINT point) {
    const bool over = contains(point);
    if (over && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    showState(over, leftButtonHeld_);
}

void TFlatSpeedButton::leftButtonReleased(POINT point) {
    const bool wasHeld = leftButtonHeld_;
    const bool over = contains(point);
    showState(over, false);
    if (GetCapture() == handle_) ReleaseCapture();
    if (wasHeld && over) click();
}

LRESULT TFlatSpeedButton::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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
            SetCapture(handle_);
            showState(contains(point), true);
            return 0;
        case WM_LBUTTONUP:
            leftButtonReleased(point);
            return 0;
        case WM_CAPTURECHANGED:
            // Capture taken away (another window, a message box): the press is abandoned.
            if (reinterpret_cast<HWND>(lParam) != handle_ && leftButtonHeld_) {
                showState(pointerOver_, false);
            }
            return 0;
        default:
            return TGraphicControl::handleMessage(message, wParam, lParam);
    }
}

}  // namespace gui
