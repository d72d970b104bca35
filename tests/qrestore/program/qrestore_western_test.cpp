// qrestore on a system like a Western Windows (run by tests/desktop/western_windows.sh):
// there "MS Sans Serif" is the Western bitmap face without Polish letters, so the window
// must show its texts in Tahoma, every letter, nothing cut.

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
#include "qrestore_texts.h"
#include "question_bank_files.h"

namespace uitest {
namespace {

using namespace std::chrono_literals;
using namespace desktoptest;

TEST(QrestoreOnAWesternWindows, ShowsEveryLetterOfItsTextsWhole) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs DISPLAY";
    ASSERT_EQ(differenceFromAWesternWindows(), "");

    TemporaryFolder folder;
    RunningProgram program(windowsPath(QRESTORE_EXE), folder.path());
    const HWND form = program.waitForWindow(L"TForm", kTitle, 20s);
    ASSERT_NE(form, nullptr) << "the restore window did not appear; " << program.state();
    const HWND label1 = findChild(form, L"Static", &kLabel1Text);
    const HWND button1 = findChild(form, L"Button", &kRestoreAllText);
    ASSERT_NE(label1, nullptr);
    ASSERT_NE(button1, nullptr);
    moveMouse({5, 5});
    Sleep(300);
    const Screenshot shot = Screenshot::take(folder.file(L"screen.png"));
    if (const auto target = keptScreenshot(L"qrestore-western.png")) {
        cropPng(folder.file(L"screen.png"), windowRect(form), *target);
    }

    // Label1, yellow on navy, as Tahoma draws it: every letter, its end included.
    const win32::FontHandle tahoma = faceAt(L"Tahoma", 11);
    const Rgb navy{0, 0, 128}, yellow{255, 255, 0};
    const RECT label = windowRect(label1);
    const Ink labelInk = inkOnScreen(shot, label, navy);
    EXPECT_EQ(inkDifference(labelInk, inkOfText(tahoma.get(), kLabel1Text,
                                                DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX,
                                                {label.right - label.left, label.bottom - label.top},
                                                yellow, navy)),
              "")
        << "Label1";

    // The caption of "Przywróć wszystkie" inside the button's borders (it has no focus).
    const RECT face = windowRect(button1);
    const RECT inner{face.left + 3, face.top + 4, face.right - 3, face.bottom - 4};
    const Rgb buttonFace = shot.at(inner.left, inner.top);
    const Ink captionInk = inkOnScreen(shot, inner, buttonFace);
    EXPECT_EQ(inkDifference(captionInk,
                            inkOfText(tahoma.get(), kRestoreAllText, DT_SINGLELINE | DT_NOPREFIX,
                                      {face.right - face.left, face.bottom - face.top},
                                      rgbOf(GetSysColor(COLOR_BTNTEXT)), buttonFace)),
              "")
        << "the caption of Przywróć wszystkie";
}

}  // namespace
}  // namespace uitest
