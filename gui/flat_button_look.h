#pragma once
// How a flat button looks in each of its states: the colours of its one-pixel frame, its
// face, and where its caption goes. Pure data, so the rules are testable without a screen.

#include "gui/color.h"
#include "gui/contrast.h"

namespace gui {

enum class FlatButtonState { idle, mouseOver, pressed };

// A flat button's colour settings, with the defaults of a button that sets none.
struct FlatButtonColors {
    TColor color = clBtnFace;         // idle face
    TColor colorFocused = clBtnFace;  // face while the mouse is over the button
    TColor colorDown = clBtnFace;     // face while pressed
    TColor colorBorder = clBtnShadow;
    TColor colorHighLight = clWhite;
    TColor colorShadow = clBlack;
};

struct FlatButtonLook {
    TColor topLeftFrame;
    TColor bottomRightFrame;
    TColor face;
    int captionShift;  // pixels right and down from the centred position
};

// Idle: ColorBorder all round on Color. Mouse over: ColorHighLight top and left,
// ColorShadow bottom and right, on ColorFocused. Pressed: the frame turned round, on
// ColorDown, with the caption one pixel right and down.
constexpr FlatButtonLook flatButtonLook(const FlatButtonColors& colors, FlatButtonState state) {
    switch (state) {
        case FlatButtonState::mouseOver:
            return {colors.colorHighLight, colors.colorShadow, colors.colorFocused, 0};
        case FlatButtonState::pressed:
            return {colors.colorShadow, colors.colorHighLight, colors.colorDown, 1};
        case FlatButtonState::idle:
        default:
            return {colors.colorBorder, colors.colorBorder, colors.color, 0};
    }
}

// Under high contrast: the system's button colours at rest, its highlight under the mouse
// and pressed, the frame in the button's text colour.
inline constexpr FlatButtonColors kHighContrastFlatButton{
    .color = systemColorFor(ColorRole::buttonFace),
    .colorFocused = systemColorFor(ColorRole::hotFace),
    .colorDown = systemColorFor(ColorRole::hotFace),
    .colorBorder = systemColorFor(ColorRole::buttonFrame),
    .colorHighLight = systemColorFor(ColorRole::buttonFrame),
    .colorShadow = systemColorFor(ColorRole::buttonFrame)};

// The caption's colour: the designed one, or under high contrast the text colour that goes
// with the state's face.
constexpr TColor flatButtonCaptionColor(TColor designed, FlatButtonState state, bool highContrast) {
    return shownColor(designed,
                      state == FlatButtonState::idle ? ColorRole::buttonText : ColorRole::hotText,
                      highContrast);
}

// The state a button shows: pressed while the left button that went down on it is held
// and the pointer is over it; mouse over while the pointer is over it otherwise; idle else.
constexpr FlatButtonState flatButtonState(bool pointerOver, bool leftButtonHeld) {
    if (pointerOver) return leftButtonHeld ? FlatButtonState::pressed : FlatButtonState::mouseOver;
    return FlatButtonState::idle;
}

}  // namespace gui
