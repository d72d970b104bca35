#pragma once
// TFlatSpeedButton: a flat push button drawn by the layer: a one-pixel frame, a face and a
// centred one-line caption, with its own colours for idle, mouse over and pressed (see
// flat_button_look.h). A click is a left press on the button released over it; it takes no
// keyboard focus and reacts to no key. BM_CLICK clicks it, as it does a standard button, and
// assistive technology sees a push button named by its caption.

#include <string>

#include "gui/clickable.h"
#include "gui/flat_button_look.h"
#include "gui/graphic_control.h"

namespace gui {

// Color itself is the row's control colour; the defaults are those of a button that sets
// none.
template <class Form>
struct FlatSpeedButtonSettings {
    ControlSettings control;
    bool ParentColor = true;
    TColor ColorFocused = clBtnFace;
    TColor ColorDown = clBtnFace;
    TColor ColorBorder = clBtnShadow;
    TColor ColorHighLight = clWhite;
    TColor ColorShadow = clBlack;
    FormHandler<Form> OnClick = nullptr;
};

class TFlatSpeedButton : public Clickable<TGraphicControl> {
  public:
    using Clickable::Clickable;

    template <class Form>
    using Settings = FlatSpeedButtonSettings<Form>;
    template <class Form>
    void applySettings(const FlatSpeedButtonSettings<Form>& settings, Form& form) {
        TControl::applySettings(settings.control);
        setColors(settings.ParentColor, {.colorFocused = settings.ColorFocused,
                                         .colorDown = settings.ColorDown,
                                         .colorBorder = settings.ColorBorder,
                                         .colorHighLight = settings.ColorHighLight,
                                         .colorShadow = settings.ColorShadow});
        OnClick = bindHandler(form, settings.OnClick);
    }

    // Color: the row's colour, or the form's while ParentColor is true (the default).
    bool ParentColor() const { return parentColor_; }
    FlatButtonColors colors() const;
    FlatButtonState state() const { return flatButtonState(pointerOver_, leftButtonHeld_); }

    // The face colours other than Color (which the control's own colour or the form's
    // gives), and whether Color is the form's.
    void setColors(bool parentColor, const FlatButtonColors& colors);

    void paint(HDC dc) override;
    // A push button named by its caption, pressed by its default action.
    AccessibleFacts accessibleFacts() const override;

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
