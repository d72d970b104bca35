#pragma once
// The texts of qrestore's window, as a test finds them on the screen.

#include <string>

namespace uitest {

inline const std::wstring kTitle = L"Przywracanie wykorzystanych pytań";
inline const std::wstring kLabel1Text =
    L"Aby przywrócić wykorzystane pytania wybierz kwote dla której\r"
    L"chcesz to zrobić i naciśnij \"Przywróć\"";
inline const std::wstring kRestoreText = L"Przywróć";
inline const std::wstring kRestoreAllText = L"Przywróć wszystkie";

}  // namespace uitest
