#include "gui/control.h"

#include <stdexcept>

#include "win32/utf16.h"

namespace gui {

TControl::TControl(TComponent* owner) : TComponent(owner), parent_(dynamic_cast<ControlParent*>(owner)) {}

void TControl::applySettings(const ControlSettings& settings) {
    designBounds_ = bounds_ = settings.bounds;
    text_ = settings.text;
    if (settings.font != nullptr) font_ = *settings.font;
    color_ = settings.color;
    tabOrder_ = settings.tabOrder;
    visible_ = settings.visible;
    accessibleName_ = settings.accessibleName;
    accessibleDescription_ = settings.accessibleDescription;
}

AccessibleFacts TControl::accessibleFacts() const {
    AccessibleFacts facts;
    facts.name = oneLine(win32::toWide(accessibleName_));
    facts.description = win32::toWide(accessibleDescription_);
    return facts;
}

void TControl::setBounds(const Bounds& bounds) {
    bounds_ = bounds;
    if (!window_) {
        designBounds_ = bounds;
        return;
    }
    // Nothing is painted now: the old and the new place are marked for the window's next
    // paint, so a handler that changes a control shows its result only when it has ended.
    const RECT old = window_.placeInParent();
    SetWindowPos(window_.get(), nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (IsWindowVisible(window_.get())) {
        InvalidateRect(GetParent(window_.get()), &old, TRUE);
        InvalidateRect(window_.get(), nullptr, TRUE);
    }
}

void TControl::setSize(int width, int height) {
    setBounds({bounds_.left, bounds_.top, width, height});
}

void TControl::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!window_) return;
    // As with a move: nothing is painted now, the place is marked for the next paint.
    const RECT place = window_.placeInParent();
    SetWindowPos(window_.get(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW |
                     (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    InvalidateRect(GetParent(window_.get()), &place, TRUE);
    if (visible) InvalidateRect(window_.get(), nullptr, TRUE);
}

std::string TControl::Text() const {
    if (!window_) return text_;
    const int length = GetWindowTextLengthW(window_.get());
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window_.get(), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return win32::toUtf8(text);
}

void TControl::setText(std::string_view text) {
    // The same text again changes nothing, and so does not repaint.
    if (text == Text()) return;
    text_ = text;
    if (window_) writeWindowText(win32::toWide(text));
    textChanged();
}

TColor TControl::Color() const {
    if (color_) return *color_;
    return parent_ != nullptr ? parent_->Color() : clBtnFace;
}

TColor TControl::FontColor() const {
    if (font_) return font_->color;
    return parent_ != nullptr ? parent_->Font().color : clWindowText;
}

bool TControl::highContrast() const {
    return parent_ != nullptr && parent_->highContrast();
}

HFONT TControl::fontHandle() const {
    if (ownFont_) return ownFont_.get();
    return parent_ != nullptr ? parent_->fontHandle() : nullptr;
}

HBRUSH TControl::backgroundBrush() {
    // Under high contrast every control lies on the form's face.
    if ((!color_ || highContrast()) && parent_ != nullptr) return parent_->backgroundBrush();
    if (!brush_) brush_.reset(CreateSolidBrush(colorToRgb(Color())));
    return brush_.get();
}

void TControl::prepareForWindow(const Scaling& scaling) {
    scaling_ = scaling;
    // The edges are scaled, so that a control that reaches an edge of the design (the banner,
    // one pixel left of the client area and as wide as it) still reaches it.
    const Bounds& design = designBounds_;
    const int left = scaling.apply(design.left);
    const int top = scaling.apply(design.top);
    bounds_ = {left, top, scaling.apply(design.left + design.width) - left,
               scaling.apply(design.top + design.height) - top};
    if (font_) {
        ownFont_ = createFont(*font_, scaling.numerator, scaling.denominator, win32::toWide(text_));
    }
}

void TControl::createHandle(HWND parent, int id, const Scaling& scaling) {
    prepareForWindow(scaling);
    const WindowClass windowClass = this->windowClass();
    DWORD style = windowClass.style | WS_CHILD;
    if (tabOrder_ >= 0) style |= WS_TABSTOP;
    if (visible_) style |= WS_VISIBLE;
    makeWindow(windowClass, style, parent, id);
    if (!window_) throw std::runtime_error(Name() + ": the window cannot be created");
    windowMade();
    handleCreated();
}

void TControl::makeWindow(const WindowClass& windowClass, DWORD style, HWND parent, int id) {
    window_.reset(CreateWindowExW(
        windowClass.exStyle, windowClass.name, win32::toWide(text_).c_str(), style, bounds_.left,
        bounds_.top, bounds_.width, bounds_.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr));
}

void TControl::windowMade() {
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle()), FALSE);
    if (const AccessibleFacts facts = accessibleFacts(); !facts.empty()) {
        reportAccessibleFacts(window_.get(), facts);
    }
}

void TControl::windowDestroyed() {
    // The system has destroyed the window along with its parent; nothing is left to destroy.
    window_.release();
    bounds_ = designBounds_;
}

void TControl::writeWindowText(const std::wstring& text) {
    SetWindowTextW(window_.get(), text.c_str());
}

bool TControl::reflect(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

}  // namespace gui
