#pragma once
// A font as a form definition states it, and its creation for the screen.

#include <string_view>

#include "gui/color.h"
#include "win32/scoped.h"

namespace gui {

struct FontDefinition {
    std::string_view name = "MS Sans Serif";
    int height = -11;  // negative: character height in pixels at 96 pixels per inch
    bool bold = false;
    TColor color = clWindowText;
};

// Creates the font with its height scaled by numerator / denominator. A face the system
// lacks is left to its font mapping.
win32::FontHandle createFont(const FontDefinition& font, int numerator = 1, int denominator = 1);

// The height of the digit "0" in a font: the text height that layouts are designed for.
int textHeight(HFONT font);

}  // namespace gui
