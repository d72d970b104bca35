#pragma once
// TLabel: static text on the form's background in its own font and colour. It sizes itself
// to its text, keeping its left and top edges; a carriage return starts a new line, there
// is no word wrap and "&" is an ordinary character.

#include <functional>

#include "gui/control.h"

namespace gui {

template <class Form>
struct LabelSettings {
    ControlSettings control;
    // The control that the label names (controlField<&Form::Field>): the label sits right
    // before it in the z-order, where assistive technology looks for a control's name.
    TControl* (*FocusControl)(Form&) = nullptr;
};

class TLabel : public TControl {
  public:
    using TControl::TControl;

    template <class Form>
    using Settings = LabelSettings<Form>;
    template <class Form>
    void applySettings(const LabelSettings<Form>& settings, Form& form) {
        TControl::applySettings(settings.control);
        // Read when the windows are made: the control may come later in the definition.
        if (settings.FocusControl != nullptr) {
            focusControl_ = [&form, field = settings.FocusControl] { return field(form); };
        }
    }

    TControl* namedControl() const override { return focusControl_ ? focusControl_() : nullptr; }

    bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  protected:
    WindowClass windowClass() const override;
    void handleCreated() override { adjustSize(); }
    void textChanged() override { adjustSize(); }
    void writeWindowText(const std::wstring& text) override;

  private:
    std::function<TControl*()> focusControl_;

    void adjustSize();
    void paint(const DRAWITEMSTRUCT& item);
};

}  // namespace gui
