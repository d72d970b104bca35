// The offer window follows the system's colours when they change while it is open (a switch
// to high contrast, another colour scheme). Under Wine a change reaches only the process that
// makes it, so the test makes it in the window's own process; the window learns of it as
// from any other program, by the broadcast WM_SYSCOLORCHANGE.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "desktop/message_pump.h"
#include "desktop/screenshot.h"
#include "desktop/window_probe.h"
#include "gui/application.h"
#include "gui/contrast.h"
#include "thanks/main.h"

namespace thankstest {
namespace {

using namespace std::chrono_literals;
using namespace desktoptest;

// Sets the system's face colour and puts the old one back at the end.
class ScopedFaceColor {
  public:
    explicit ScopedFaceColor(COLORREF color) : previous_(GetSysColor(COLOR_BTNFACE)) { set(color); }
    ScopedFaceColor(const ScopedFaceColor&) = delete;
    ScopedFaceColor& operator=(const ScopedFaceColor&) = delete;
    ~ScopedFaceColor() { set(previous_); }

  private:
    static void set(COLORREF color) {
        const INT element = COLOR_BTNFACE;
        SetSysColors(1, &element, &color);
    }
    COLORREF previous_;
};

std::wstring screenshotPath(const wchar_t* name) {
    wchar_t temp[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, temp);
    return std::wstring(temp) + L"thanks-colors-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           name + L".png";
}

// Takes the screen until the check holds, letting the window paint in between.
template <class Check>
Screenshot screenshotWhen(const wchar_t* name, Check check) {
    Screenshot shot = Screenshot::take(screenshotPath(name));
    for (int attempt = 0; attempt < 20 && !check(shot); ++attempt) {
        pumpMessagesFor(100ms);
        shot = Screenshot::take(screenshotPath(name));
    }
    DeleteFileW(screenshotPath(name).c_str());
    return shot;
}

// The offer window in this process, shown as the program shows it.
void showTheOfferWindow() {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "these tests need an X display";
    gui::Application->Initialize();
    gui::Application->CreateForm(Form1);
    ShowWindow(gui::Application->Handle(), SW_SHOWNOACTIVATE);
    Form1->show();
    pumpMessagesFor(500ms);
}

TEST(SystemColorsTest, TheFormAndDeclineTakeTheNewFaceColourAndIAcceptKeepsItsRed) {
    ASSERT_NO_FATAL_FAILURE(showTheOfferWindow());

    const RECT client = clientRectOnScreen(Form1->Handle());
    const POINT strip{client.left + 60, client.top + 280};  // the form's face below the bevel
    const RECT decline = clientRectOnScreen(Form1->FlatSpeedButton2->Handle());
    const POINT declineFace{decline.left + 4, decline.top + 4};
    const RECT accept = clientRectOnScreen(Form1->FlatSpeedButton1->Handle());
    const POINT acceptFace{accept.left + 4, accept.top + 4};
    const Rgb before = rgbOf(GetSysColor(COLOR_BTNFACE));
    const Screenshot idle = screenshotWhen(
        L"before", [&](const Screenshot& s) { return s.at(strip.x, strip.y) == before; });
    ASSERT_EQ(idle.at(strip.x, strip.y), before);
    ASSERT_EQ(idle.at(declineFace.x, declineFace.y), before);

    constexpr Rgb kGreen{0, 128, 64};
    const ScopedFaceColor green(RGB(kGreen.red, kGreen.green, kGreen.blue));
    const Screenshot changed = screenshotWhen(L"after", [&](const Screenshot& s) {
        return s.at(strip.x, strip.y) == kGreen && s.at(declineFace.x, declineFace.y) == kGreen;
    });
    EXPECT_EQ(changed.at(strip.x, strip.y), kGreen) << "the form keeps the old face colour";
    EXPECT_EQ(changed.at(declineFace.x, declineFace.y), kGreen) << "Decline keeps the old face";
    EXPECT_EQ(changed.at(acceptFace.x, acceptFace.y), (Rgb{255, 0, 0})) << "I ACCEPT is red";
}

bool highContrastOn() {
    return true;
}

// Wine cannot switch high contrast: the layer's question is answered here; the window learns
// of the switch by the broadcast WM_SETTINGCHANGE, as from the system.
TEST(HighContrastTest, IAcceptDeclineAndTheFormTakeTheSystemsColoursInTheSamePlaces) {
    ASSERT_NO_FATAL_FAILURE(showTheOfferWindow());

    const RECT accept = clientRectOnScreen(Form1->FlatSpeedButton1->Handle());
    const POINT acceptFace{accept.left + 4, accept.top + 4};
    const POINT acceptFrame{accept.left, accept.top + 4};
    const RECT decline = clientRectOnScreen(Form1->FlatSpeedButton2->Handle());
    const POINT declineFrame{decline.left, decline.top + 4};
    constexpr Rgb kRed{255, 0, 0}, kMaroon{128, 0, 0};
    const Screenshot idle = screenshotWhen(L"designed", [&](const Screenshot& s) {
        return s.at(acceptFace.x, acceptFace.y) == kRed;
    });
    ASSERT_EQ(idle.at(acceptFace.x, acceptFace.y), kRed);
    ASSERT_EQ(idle.at(acceptFrame.x, acceptFrame.y), kMaroon);
    ASSERT_EQ(idle.at(declineFrame.x, declineFrame.y), kMaroon);

    const Rgb face = rgbOf(GetSysColor(COLOR_BTNFACE));
    const Rgb frame = rgbOf(GetSysColor(COLOR_BTNTEXT));
    const gui::HighContrastQuery previous = gui::setHighContrastQuery(&highContrastOn);
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_NORMAL,
                        1000, nullptr);
    const Screenshot contrast = screenshotWhen(L"contrast", [&](const Screenshot& s) {
        return s.at(acceptFace.x, acceptFace.y) == face;
    });
    gui::setHighContrastQuery(previous);
    EXPECT_EQ(contrast.at(acceptFace.x, acceptFace.y), face) << "I ACCEPT keeps its red";
    EXPECT_EQ(contrast.at(acceptFrame.x, acceptFrame.y), frame) << "I ACCEPT keeps its frame";
    EXPECT_EQ(contrast.at(declineFrame.x, declineFrame.y), frame) << "Decline keeps its frame";
    // Layout stays.
    const RECT acceptNow = clientRectOnScreen(Form1->FlatSpeedButton1->Handle());
    EXPECT_EQ(acceptNow.left, accept.left);
    EXPECT_EQ(acceptNow.right, accept.right);
    EXPECT_EQ(acceptNow.bottom, accept.bottom);
}

}  // namespace
}  // namespace thankstest
