#pragma once
// Real mouse and keyboard input for the program tests, given through the X server (xdotool),
// the way the user's devices reach Wine. With Wine's desktop filling the screen, Win32
// screen coordinates are X's.

#include <string_view>

#include "win32/windows_api.h"

namespace desktoptest {

void moveMouse(POINT screen);
void pressLeftButton();
void releaseLeftButton();
// The pointer moves to the point first, so that a window that appeared under a resting
// pointer gets the click too.
void leftClick(POINT screen);
void rightClick(POINT screen);
// Keys as xdotool names them, a chord joined by "+": "Tab", "Return", "shift+Home", "alt+F4".
void pressKey(std::string_view keys);
// Printable ASCII, typed key by key.
void typeText(std::string_view text);

}  // namespace desktoptest
