#pragma once
// TLabel: static text on the form's background in its own font and colour. It sizes itself
// to its text, keeping its left and top edges; a carriage return starts a new line, there
// is no word wrap and "&" is an ordinary character.

#include "gui/control.h"

namespace gui {

struct LabelSettings {
    ControlSettings control;
};

class TLabel : public TControl {
  public:
    using TControl::TControl;

    template <class Form>
    using Settings = LabelSettings;
    template <class Form>
    void applySettings(const LabelSettings& settings, Form&) {
        TControl::applySettings(settings.control);
    }

    bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  protected:
    WindowClass windowClass() const override;
    void handleCreated() override { adjustSize(); }
    void textChanged() override { adjustSize(); }
    void writeWindowText(const std::wstring& text) override;

  private:
    void adjustSize();
    void paint(const DRAWITEMSTRUCT& item);
};

}  // namespace gui
