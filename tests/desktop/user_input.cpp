/*
 * Builds xdotool arguments and runs them through the Unix shell. The free functions start one
 * process per call, wait for it and then pause 100 ms. PromptInput instead fires a shell armed at
 * its construction, so a second click on it throws. Both throw when xdotool returns a non-zero
 * status.
 */
#include "user_input.h"

#include <cctype>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "unix_side.h"

namespace desktoptest {

namespace {

void xdotool(const std::string& arguments) {
    if (runShell("xdotool " + arguments) != 0) {
        throw std::runtime_error("xdotool " + arguments + " failed");
    }
    // Give Wine's desktop a moment to pass the input on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

std::string position(POINT screen) {
    return std::to_string(screen.x) + " " + std::to_string(screen.y);
}

// A move to the point from one pixel beside it: a real move even when the pointer rests there.
std::string moveOnto(POINT screen) {
    // For (10, 20) this gives "mousemove 11 21 mousemove 10 20".
    return "mousemove " + position({screen.x + 1, screen.y + 1}) + " mousemove " + position(screen);
}

}  // namespace

void moveMouse(POINT screen) {
    xdotool("mousemove " + position(screen));
}

// The button stays down after xdotool ends, so moveMouse before releaseLeftButton drags.
void pressLeftButton() {
    xdotool("mousedown 1");
}

void releaseLeftButton() {
    xdotool("mouseup 1");
}

void leftClick(POINT screen) {
    xdotool(moveOnto(screen) + " click 1");
}

void rightClick(POINT screen) {
    xdotool(moveOnto(screen) + " click 3");
}

void pressKey(std::string_view keys) {
    xdotool("key " + shellQuoted(keys));
}

void typeText(std::string_view text) {
    // Checked whole before typing starts, so a refused text types nothing.
    for (char c : text) {
        if (c < ' ' || c > '~') throw std::invalid_argument("typeText: printable ASCII only");
    }
    xdotool("type " + shellQuoted(text));
}

PromptInput::PromptInput() : xdotool_("xdotool") {}

void PromptInput::leftClick(POINT screen, std::string_view keysFirst) {
    for (char c : keysFirst) {
        // The armed shell expands its arguments unquoted, so a space would split the keys into
        // further xdotool words. The cast keeps isalnum defined for negative chars.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '_')) {
            throw std::invalid_argument("PromptInput: key names only");
        }
    }
    const std::string keys = keysFirst.empty() ? "" : "key " + std::string(keysFirst) + " ";
    if (xdotool_.fire(keys + moveOnto(screen) + " click 1") != 0) {
        throw std::runtime_error("xdotool failed to click");
    }
}

}  // namespace desktoptest
