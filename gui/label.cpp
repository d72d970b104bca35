#include "gui/label.h"

#include "gui/utf16.h"

namespace gui {

namespace {
constexpr UINT kTextFormat = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX;
}

TControl::WindowClass TLabel::windowClass() const {
    return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX};
}

void TLabel::adjustSize() {
    if (handle_ == nullptr) return;
    const std::wstring text = toWide(Text());
    HDC dc = GetDC(handle_);
    HGDIOBJ old = SelectObject(dc, fontHandle());
    RECT rect{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, kTextFormat | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(handle_, dc);
    setSize(rect.right - rect.left, rect.bottom - rect.top);
}

bool TLabel::reflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, colorToRgb(FontColor()));
    SetBkColor(dc, colorToRgb(Color()));
    result = reinterpret_cast<LRESULT>(backgroundBrush());
    return true;
}

}  // namespace gui
