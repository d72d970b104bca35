#pragma once
// TButton: a standard push button with an OnClick event.

#include "gui/control.h"

namespace gui {

class TButton : public TControl {
  public:
    using TControl::TControl;

    TNotifyEvent OnClick;
    // Raises OnClick, as a mouse click, Space or Enter on the focused button does.
    void click();

    void setEvent(std::string_view name, TNotifyEvent handler) override;
    bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  protected:
    WindowClass windowClass() const override { return {L"BUTTON", BS_PUSHBUTTON}; }
};

}  // namespace gui
