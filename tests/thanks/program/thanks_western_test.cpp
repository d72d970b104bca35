// thanks on a system like a Western Windows (run by tests/desktop/western_windows.sh): the
// Western bitmap "MS Sans Serif" has every letter of the buttons' captions, so the window
// keeps its design face there and shows both captions whole.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "desktop/running_program.h"
#include "desktop/screenshot.h"
#include "desktop/text_ink.h"
#include "desktop/unix_side.h"
#include "desktop/user_input.h"
#include "desktop/western_system.h"
#include "desktop/window_probe.h"
#include "win32/utf16.h"

namespace thankstest {
namespace {

using namespace std::chrono_literals;
using namespace desktoptest;

const std::wstring kCaption = L"SPECIAL EXTRA BONUS! Our Way of Saying Thank You.";

std::wstring temporaryFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    return path;
}

TEST(ThanksOnAWesternWindows, ShowsBothCaptionsWholeInItsDesignFace) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs DISPLAY";
    ASSERT_EQ(differenceFromAWesternWindows(), "");

    moveMouse({1000, 700});  // no pointer over a button
    const std::wstring folder = temporaryFolder();
    RunningProgram program(windowsPath(THANKS_EXE), folder);
    const HWND window = program.waitForWindow(L"TForm", kCaption, 40s);
    ASSERT_NE(window, nullptr) << "the offer window did not appear; " << program.state();
    Sleep(300);
    const std::wstring png = folder + L"thanks-western-screen.png";
    const Screenshot shot = Screenshot::take(png);
    if (const auto target = keptScreenshot(L"thanks-western.png")) {
        cropPng(png, windowRect(window), *target);
    }
    DeleteFileW(png.c_str());

    // The captions, black on each button's face, as the bitmap "MS Sans Serif" draws them.
    const win32::FontHandle design = faceAt(L"MS Sans Serif", 11);
    for (const std::wstring caption : {L"I ACCEPT", L"Decline"}) {
        const HWND button = findChild(window, L"TFlatSpeedButton", &caption);
        ASSERT_NE(button, nullptr) << win32::toUtf8(caption);
        const RECT face = windowRect(button);
        const RECT inner{face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
        const Rgb buttonFace = shot.at(inner.left, inner.top);
        EXPECT_EQ(inkDifference(inkOnScreen(shot, inner, buttonFace),
                                inkOfText(design.get(), caption, DT_SINGLELINE | DT_NOPREFIX,
                                          {face.right - face.left, face.bottom - face.top},
                                          Rgb{0, 0, 0}, buttonFace)),
                  "")
            << win32::toUtf8(caption);
    }
}

}  // namespace
}  // namespace thankstest
