#pragma once
// Real mouse and keyboard input through the X server (xdotool), as the user's devices give
// it. With Wine's virtual desktop filling the screen, Win32 screen coordinates are X's.

#include <string_view>

#include "win32/windows_api.h"

namespace thankstest {

void moveMouse(POINT screen);
void pressLeftButton();
void releaseLeftButton();
void leftClick(POINT screen);
void rightClick(POINT screen);
// Key names as xdotool spells them: "Tab", "Return", "alt+F4"...
void pressKey(std::string_view keys);

}  // namespace thankstest
