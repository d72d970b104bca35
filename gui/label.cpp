#include "gui/label.h"

#include "win32/scoped.h"
#include "win32/utf16.h"

namespace gui {

namespace {
constexpr UINT kTextFormat = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX;
}

TControl::WindowClass TLabel::windowClass() const {
    // Drawn by the label itself, with the very call that measures it for its size.
    return {L"STATIC", SS_OWNERDRAW | SS_NOPREFIX};
}

void TLabel::writeWindowText(const std::wstring& text) {
    // The static control paints at once when its text is set; the label's text goes into
    // the window without that and shows with the window's next paint, so a handler that
    // changes it shows the result only when it has ended.
    DefWindowProcW(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TLabel::adjustSize() {
    if (Handle() == nullptr) return;
    const std::wstring text = win32::toWide(Text());
    RECT rect{};
    {
        const win32::ScreenFont screen(fontHandle());
        DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &rect,
                  kTextFormat | DT_CALCRECT);
    }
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
            SetTextColor(dc, colorToRgb(shownFontColor()));
            SetBkColor(dc, colorToRgb(shownColor()));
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
    const win32::Selection font(item.hDC, fontHandle());
    SetTextColor(item.hDC, colorToRgb(shownFontColor()));
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &rect, kTextFormat);
}

}  // namespace gui
