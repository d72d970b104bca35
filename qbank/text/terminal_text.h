#pragma once
// Text from a bank file made safe to print on a terminal.

#include <string>
#include <string_view>

namespace qbank {

// Control characters (C0, DEL and C1), which a terminal would act on instead of showing
// (an escape sequence could move the cursor, retitle the window or hide what follows), are
// shown as \xNN with their code instead. Everything else is kept.
std::string terminalText(std::string_view utf8);

}  // namespace qbank
