#include "gui/combo_box.h"

#include "win32/utf16.h"

namespace gui {

namespace {

// Holds a flag up for one scope: the text set from code must not count as the user's edit.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
    bool previous_;
};

}  // namespace

TControl::WindowClass TComboBox::windowClass() const {
    return {L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL};
}

void TComboBox::createHandle(HWND parent, int id, const Scaling& scaling) {
    TControl::createHandle(parent, id, scaling);
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    bounds_.height = rect.bottom - rect.top;
    // The height a drop-down combo box is given is that of the open list too: make room
    // for DropDownCount rows of the list's real row height below the text field.
    const auto rowHeight = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
    SetWindowPos(Handle(), nullptr, 0, 0, bounds_.width,
                 bounds_.height + rowHeight * dropDownCount_ + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::handleCreated() {
    for (const std::string& item : items_) {
        SendMessageW(Handle(), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(win32::toWide(item).c_str()));
    }
    // The window title of a combo box does not reach its text field.
    const std::wstring text = win32::toWide(storedText());
    writeWindowText(text);
    // The list starts at the entry that the text names, so that the arrow keys move on
    // from there.
    const LRESULT index = SendMessageW(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (index != CB_ERR) {
        FlagScope setting(settingText_);
        SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    // The keyboard focus sits in the text field: a reader that asks the focused object
    // hears the list's name there too.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    if (const AccessibleFacts facts = accessibleFacts();
        !facts.name.empty() && GetComboBoxInfo(Handle(), &parts) && parts.hwndItem != nullptr) {
        AccessibleFacts field;
        field.name = facts.name;
        reportAccessibleFacts(parts.hwndItem, field);
    }
}

void TComboBox::writeWindowText(const std::wstring& text) {
    FlagScope setting(settingText_);
    SetWindowTextW(Handle(), text.c_str());
}

void TComboBox::change() {
    if (OnChange) OnChange(this);
}

bool TComboBox::reflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_COMMAND) return false;
    result = 0;
    switch (HIWORD(wParam)) {
        case CBN_EDITCHANGE:
            if (!settingText_) change();
            return true;
        case CBN_SELCHANGE: {
            // The list tells of a selection before the text field shows the entry: put the
            // entry's text there first, so that the handler reads the new text.
            const LRESULT index = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
            if (index == CB_ERR) return true;
            const LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0);
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(length));
            writeWindowText(text);
            change();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace gui
