#pragma once
// The form in which lint compares record texts: what a quiz maintainer would call the same
// question or the same answer, whatever its capitals, blanks, quotes and dashes.

#include <string>
#include <string_view>

namespace qbank {

// The lower-case form of a character, as Unicode's simple case folding gives it for the
// letters of Windows-1250 (ASCII, Latin-1 and Latin Extended-A): "Ą" folds to "ą", and "ą"
// stays distinct from "a". Other characters are returned as they are.
char32_t foldedCase(char32_t character);

// A text of Windows-1250 bytes as UTF-8, case folded, with quotes, brackets and the marks
// . , ; : ! ? … read as blanks, the dashes – and — read as "-", every run of blanks (space,
// no-break space, tab, line ends) made one space, and none at either end. Texts with the
// same form are the same for a player.
std::string comparisonText(std::string_view windows1250);

}  // namespace qbank
