#pragma once
// A font as a form definition states it, and its creation for the screen in a face that
// draws every letter of the window's texts.

#include <string>
#include <string_view>

#include "gui/color.h"
#include "gui/face_signals.h"
#include "win32/scoped.h"

namespace gui {

struct FontDefinition {
    std::string_view name = "MS Sans Serif";
    int height = -11;  // negative: character height in pixels at 96 pixels per inch
    bool bold = false;
    TColor color = clWindowText;
};

// Creates the font with its height scaled by numerator / denominator, for a window that shows
// texts (and any printable ASCII). The definition's face is kept where the system has it and
// it draws every character of them. Otherwise, when the system gives another face in its
// place or one without some of those letters (the Western bitmap "MS Sans Serif" has no
// Polish letters), the first of Tahoma, Microsoft Sans Serif and the programs' own face that
// has them all is taken, at the same height and weight.
win32::FontHandle createFont(const FontDefinition& font, int numerator = 1, int denominator = 1,
                             std::wstring_view texts = {});

// The face that a font gives in fact on this system, and whether it has a glyph for every
// character of texts (control characters aside): what the system says, and the verdict.
struct FaceFacts {
    std::wstring face;
    FaceSignals signals;
    bool everyCharacter = false;
};
FaceFacts faceFacts(HFONT font, std::wstring_view texts);

// The height of the digit "0" in a font: the text height that layouts are designed for.
int textHeight(HFONT font);

}  // namespace gui
