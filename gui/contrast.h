#pragma once
// High contrast: while the user has it on, the layer draws with the system's colours in
// place of the colours a form definition states, as Windows asks of every program; keys
// and layout stay. Each colour is drawn for a role, and the role names its system colour:
// the pairs the user's scheme makes readable together.

#include "gui/color.h"

namespace gui {

enum class ColorRole {
    surface,     // a form's face and what lies on it (a label's background)
    text,        // text on the surface
    buttonFace,  // a flat button at rest
    buttonText,
    buttonFrame,
    hotFace,  // a flat button under the mouse or pressed
    hotText,
};

constexpr TColor systemColorFor(ColorRole role) {
    switch (role) {
        case ColorRole::surface:
        case ColorRole::buttonFace:
            return clBtnFace;
        case ColorRole::text:
            return clWindowText;
        case ColorRole::buttonText:
        case ColorRole::buttonFrame:
            return clBtnText;
        case ColorRole::hotFace:
            return clHighlight;
        case ColorRole::hotText:
        default:
            return clHighlightText;
    }
}

// The colour drawn for one designed for that role.
constexpr TColor shownColor(TColor designed, ColorRole role, bool highContrast) {
    return highContrast ? systemColorFor(role) : designed;
}

// Whether the user has high contrast on now.
bool systemHighContrast();

// The question put to the system; a test replaces it, as Wine cannot switch high contrast.
// Returns the one before.
using HighContrastQuery = bool (*)();
HighContrastQuery setHighContrastQuery(HighContrastQuery query);

}  // namespace gui
