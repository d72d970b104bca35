#pragma once
// TFlatSpeedButton: a flat push button drawn by the layer: a one-pixel frame, a face and a
// centred one-line caption, with its own colours for idle, mouse over and pressed (see
// flat_button_look.h). A click is a left press on the button released over it; it takes no
// keyboard focus and reacts to no key.

#include <string>

#include "gui/flat_button_look.h"
#include "gui/graphic_control.h"

namespace gui {

class TFlatSpeedButton : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    TNotifyEvent OnClick;
    void click();

    // Color: the row's colour, or the form's while ParentColor is true (the default).
    bool ParentColor() const { return parentColor_; }
    FlatButtonColors colors() const;
    FlatButtonState state() const { return flatButtonState(pointerOver_, leftButtonHeld_); }

    // Form definition names: "ParentColor" (bool) and the colours "ColorFocused",
    // "ColorDown", "ColorBorder", "ColorHighLight", "ColorShadow" (TColor values); event
    // "OnClick".
    void setProperty(std::string_view name, const PropertyValue& value) override;
    void setEvent(std::string_view name, TNotifyEvent handler) override;

    void paint(HDC dc) override;

  protected:
    const wchar_t* className() const override { return L"TFlatSpeedButton"; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void textChanged() override { invalidate(); }

  private:
    void pointerMoved(POINT point);
    void leftButtonReleased(POINT point);
    void showState(bool pointerOver, bool leftButtonHeld);
    bool contains(POINT point) const;

    bool parentColor_ = true;
    FlatButtonColors colors_;
    bool pointerOver_ = false;
    bool leftButtonHeld_ = false;
    bool trackingLeave_ = false;
};

// Draws a flat button of that size and look: frame, face, and the caption centred on one
// line (moved by the look's shift) in font and textColor. The layer's own drawing, shared
// with tests.
void paintFlatButton(HDC dc, int width, int height, const FlatButtonLook& look,
                     const std::wstring& caption, HFONT font, TColor textColor);

}  // namespace gui
