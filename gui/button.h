#pragma once
// TButton: a standard push button with an OnClick event.

#include "gui/control.h"

namespace gui {

template <class Form>
struct ButtonSettings {
    ControlSettings control;
    FormHandler<Form> OnClick = nullptr;
};

class TButton : public TControl {
  public:
    using TControl::TControl;

    template <class Form>
    using Settings = ButtonSettings<Form>;
    template <class Form>
    void applySettings(const ButtonSettings<Form>& settings, Form& form) {
        TControl::applySettings(settings.control);
        OnClick = bindHandler(form, settings.OnClick);
    }

    TNotifyEvent OnClick;
    // Raises OnClick, as a mouse click, Space or Enter on the focused button does.
    void click();
    bool defaultAction() override;
    bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  protected:
    WindowClass windowClass() const override { return {L"BUTTON", BS_PUSHBUTTON}; }
};

}  // namespace gui
