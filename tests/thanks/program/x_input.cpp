/*
 * Turns each input step of a test into one xdotool command run through the shell; a non-zero exit
 * status becomes a std::runtime_error, and a success is followed by a 100 ms pause. The button
 * stays down between pressLeftButton and releaseLeftButton, so a drag is press, moveMouse,
 * release.
 */
#include "x_input.h"

#include <stdexcept>
#include <string>
#include <thread>

#include "desktop/unix_side.h"

namespace thankstest {

using desktoptest::runShell;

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

}  // namespace

void moveMouse(POINT screen) {
    xdotool("mousemove " + position(screen));
}

void pressLeftButton() {
    xdotool("mousedown 1");
}

void releaseLeftButton() {
    xdotool("mouseup 1");
}

void leftClick(POINT screen) {
    xdotool("mousemove " + position(screen) + " click 1");
}

void rightClick(POINT screen) {
    xdotool("mousemove " + position(screen) + " click 3");
}

void pressKey(std::string_view keys) {
    xdotool("key " + std::string(keys));
}

}  // namespace thankstest
