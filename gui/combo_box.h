#pragma once
// TComboBox: an editable text field with a drop-down list (csDropDown). OnChange fires once
// for every edit of the text and once for every selection of an entry, in both cases when
// the text already is the new one; setting the text from code fires nothing.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/control.h"

namespace gui {

template <class Form>
struct ComboBoxSettings {
    ControlSettings control;
    std::span<const std::string_view> Items;
    int DropDownCount = 8;
    int ItemHeight = 13;
    FormHandler<Form> OnChange = nullptr;
};

class TComboBox : public TControl {
  public:
    using TControl::TControl;

    template <class Form>
    using Settings = ComboBoxSettings<Form>;
    template <class Form>
    void applySettings(const ComboBoxSettings<Form>& settings, Form& form) {
        TControl::applySettings(settings.control);
        items_.assign(settings.Items.begin(), settings.Items.end());
        dropDownCount_ = settings.DropDownCount;
        itemHeight_ = settings.ItemHeight;
        OnChange = bindHandler(form, settings.OnChange);
    }

    TNotifyEvent OnChange;

    const std::vector<std::string>& Items() const { return items_; }
    int DropDownCount() const { return dropDownCount_; }
    // As designed; a csDropDown list draws its rows in the height its font needs.
    int ItemHeight() const { return itemHeight_; }

    void createHandle(HWND parent, int id, const Scaling& scaling) override;
    bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  protected:
    WindowClass windowClass() const override;
    void handleCreated() override;
    void writeWindowText(const std::wstring& text) override;

  private:
    void change();

    std::vector<std::string> items_;
    int dropDownCount_ = 8;
    int itemHeight_ = 13;
    bool settingText_ = false;
};

}  // namespace gui
