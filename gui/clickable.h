#pragma once
// What every push button of the layer shares, whoever draws it: the OnClick event, the
// click that raises it, the click as the button's default action (Enter, BM_CLICK,
// assistive technology's "do default action"), and that action's name.

#include <string_view>

#include "gui/component.h"

namespace gui {

template <class Control>
class Clickable : public Control {
  public:
    using Control::Control;

    // The name assistive technology gives a push button's default action.
    static constexpr std::wstring_view kDefaultActionName = L"Press";

    TNotifyEvent OnClick;
    // Raises OnClick, as a mouse click on the button does.
    void click() {
        if (OnClick) OnClick(this);
    }
    bool defaultAction() override {
        click();
        return true;
    }
};

}  // namespace gui
