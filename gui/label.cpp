#include "gui/label.h"

#include "win32/utf16.h"

namespace gui {

namespace {
constexpr UINT kTextFormat = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX;
}

TControl::WindowClass TLabel::windowClass() const {
    // Drawn by the label itself, with the very call that measures it for its size.
    return {L"STATIC", SS_OWNERDRAW | SS_NOPREFIX};
}

void TLabel::adjustSize() {
    if (handle_ == nullptr) return;
    const std::wstring text = win32::toWide(Text());
    HDC dc = GetDC(handle_);
    HGDIOBJ old = SelectObject(dc, fontHandle());
    RECT rect{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, kTextFormat | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(handle_, dc);
    setSize(rect.right - rect.left, rect.bottom - rect.top);
}

bool TLabel::reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_DRAWITEM:
            paint(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, colorToRgb(FontColor()));
            SetBkColor(dc, colorToRgb(Color()));
            result = reinterpret_cast<LRESULT>(backgroundBrush());
            return true;
        }
        default:
            return false;
    }
}

void TLabel::paint(const DRAWITEMSTRUCT& item) {
    const std::wstring text = win32::toWide(Text());
    RECT rect = item.rcItem;
    FillRect(item.hDC, &rect, backgroundBrush());
    HGDIOBJ old = SelectObject(item.hDC, fontHandle());
    SetTextColor(item.hDC, colorToRgb(FontColor()));
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &rect, kTextFormat);
    SelectObject(item.hDC, old);
}

}  // namespace gui
