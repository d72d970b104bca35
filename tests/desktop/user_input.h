#pragma once
// Real mouse and keyboard input for the program tests, given through the X server (xdotool),
// the way the user's devices reach Wine. With Wine's desktop filling the screen, Win32
// screen coordinates are X's.

#include <string_view>

#include "desktop/unix_side.h"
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

// Input given within a few milliseconds of a moment the test sees (a window's first paint):
// xdotool is started ahead and waits. Used once; it returns when xdotool has ended (its click
// pauses 100 ms after the release), without the settling pause of the calls above, since the
// caller waits for what the input does.
class PromptInput {
  public:
    PromptInput();
    // As leftClick does, after the keys (as pressKey names them) when there are any.
    void leftClick(POINT screen, std::string_view keysFirst = {});

  private:
    ArmedShell xdotool_;
};

}  // namespace desktoptest
