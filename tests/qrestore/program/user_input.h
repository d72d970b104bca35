#pragma once
// Real mouse and keyboard input, through the same path as the user's devices.

#include <string_view>

#include "win32/windows_api.h"

namespace uitest {

void moveMouseTo(POINT screen);
void clickAt(POINT screen);
void pressKey(WORD virtualKey);
void typeText(std::wstring_view text);

}  // namespace uitest
