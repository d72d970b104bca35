#pragma once
// TButton: a standard push button with an OnClick event.

#include "gui/clickable.h"
#include "gui/control.h"

namespace gui {

template <class Form>
struct ButtonSettings {
    ControlSettings control;
    FormHandler<Form> OnClick = nullptr;
};

class TButton : public Clickable<TControl> {
  public:
    using Clickable::Clickable;

    template <class Form>
    using Settings = ButtonSettings<Form>;
    template <class Form>
    void applySettings(const ButtonSettings<Form>& settings, Form& form) {
        TControl::applySettings(settings.control);
        OnClick = bindHandler(form, settings.OnClick);
    }

    // A click, Space or Enter on the focused button clicks it.
    bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  protected:
    WindowClass windowClass() const override { return {L"BUTTON", BS_PUSHBUTTON}; }
};

}  // namespace gui
