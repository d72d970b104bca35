#pragma once
// The system a test runs on, checked to be like a Western Windows (tests/desktop/
// western_windows.sh makes such a Wine prefix), and the faces the windows' texts are checked
// against there.

#include <string>

#include "win32/scoped.h"

namespace desktoptest {

// Polish letters that the Western bitmap "MS Sans Serif" lacks.
inline constexpr wchar_t kPolishLetters[] = L"ąćęłńśźżĄĆĘŁŃŚŹŻ";

// Empty on a system like a Western Windows: code page 1252, "MS Sans Serif" the real face
// and without Polish letters, Tahoma present with them. Otherwise what differs.
std::string differenceFromAWesternWindows();

// A face at a character height in pixels, unsmoothed: what a window draws its texts with.
win32::FontHandle faceAt(const wchar_t* face, int characterHeight, bool bold = false);

}  // namespace desktoptest
