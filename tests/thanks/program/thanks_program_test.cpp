// The real thanks.exe under Wine, driven from outside with real mouse and keyboard input:
// what it shows, what it starts and which pages it opens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "browser_recorder.h"
#include "desktop/accessible_probe.h"
#include "desktop/screen_density.h"
#include "desktop/screenshot.h"
#include "desktop/taskbar.h"
#include "desktop/timed_accessible_calls.h"
#include "desktop/user_input.h"
#include "desktop/window_probe.h"
#include "thanks/banner_text.h"
#include "thanks/offer_site.h"
#include "thanks_program.h"
#include "win32/utf16.h"

// After the project's <windows.h>.
#include <oleacc.h>

namespace thankstest {

using namespace desktoptest;
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

const std::string kSite(thanks::kOfferSite);
const std::string kThanksPage = kSite + "/startpage/thanks.html";
const std::string kDeclinedPage = kSite + "/startpage/declined.html";

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBannerTurquoise{38, 184, 178};

// Long enough for a page that is on its way to arrive: the shell hands it to a helper
// process that starts the recorder.
constexpr auto kPageGrace = 2s;

class ThanksProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0')
            << "these tests need an X display (DISPLAY) with Wine's desktop";
        // No pointer left over a button from an earlier test.
        moveMouse({1000, 700});
    }

    // Starts the program; the test stops when its window does not come.
    void start(const ProgramSetup& setup = {}) {
        program_.emplace(setup);
        browser_.emplace(program_->scratchFolder());
        ASSERT_NE(program_->start(), nullptr)
            << "the offer window did not appear; " << program_->state();
        window_ = program_->window();
        accept_ = program_->button(L"I ACCEPT");
        decline_ = program_->button(L"Decline");
        ASSERT_NE(accept_, nullptr);
        ASSERT_NE(decline_, nullptr);
    }

    Screenshot screenshot(const std::wstring& name) {
        return Screenshot::take(program_->scratchFolder() + L"\\" + name + L".png");
    }
    // Retakes the screen until the check holds (the window repaints on its own time).
    template <class Check>
    Screenshot screenshotWhen(const std::wstring& name, Check check) {
        Screenshot shot = screenshot(name);
        for (int attempt = 0; attempt < 20 && !check(shot); ++attempt) {
            std::this_thread::sleep_for(100ms);
            shot = screenshot(name);
        }
        return shot;
    }

    POINT clientPoint(int x, int y) const {
        const RECT client = clientRectOnScreen(window_);
        return {client.left + x, client.top + y};
    }

    std::vector<OpenedPage> waitForPages(std::size_t count) const {
        waitUntil([&] { return browser_->pages().size() >= count; }, 10s);
        return browser_->pages();
    }

    // The program ended by itself with exit code 0 and its window is gone.
    void expectEndedNormally() const {
        ASSERT_TRUE(program_->waitForExit(10s)) << "the program did not end";
        EXPECT_EQ(program_->exitCode(), 0u);
        EXPECT_FALSE(IsWindow(window_));
    }

    // Nothing happened: the window is still there, nothing was started or opened.
    void expectNothingHappened() const {
        std::this_thread::sleep_for(kPageGrace);
        EXPECT_FALSE(program_->hasExited());
        EXPECT_TRUE(IsWindowVisible(window_));
        EXPECT_FALSE(program_->installerBesideProgram().has_value());
        EXPECT_THAT(browser_->pages(), IsEmpty());
    }

    std::optional<ThanksProgram> program_;
    std::optional<BrowserRecorder> browser_;
    HWND window_ = nullptr;
    HWND accept_ = nullptr;
    HWND decline_ = nullptr;
};

std::string rectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

TEST_F(ThanksProgramTest, ShowsTheOfferWindowCentredWithItsLayoutAndTitles) {
    ASSERT_NO_FATAL_FAILURE(start());

    const RECT client = clientRectOnScreen(window_);
    EXPECT_EQ(client.right - client.left, 397);
    EXPECT_EQ(client.bottom - client.top, 295);
    RECT frame{};
    GetWindowRect(window_, &frame);
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);

    // A tool window: narrow caption with the close box only, no sizing border.
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));

    EXPECT_EQ(rectText(boundsInParent(accept_)), "176,264 97x25");
    EXPECT_EQ(rectText(boundsInParent(decline_)), "291,264 97x25");

    // No title is set: the application's title follows the executable's name.
    const HWND application = program_->applicationWindow();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(windowText(application), L"thanks");
}

TEST_F(ThanksProgramTest, HasOneTaskbarButtonTitledThanksWithTheIconThatBringsTheOfferBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<HWND> buttons;
    ASSERT_TRUE(waitUntil(
        [&] {
            buttons = taskbarWindows(program_->processId());
            return buttons.size() == 1;
        },
        5s))
        << buttons.size() << " taskbar buttons";
    EXPECT_EQ(windowText(buttons[0]), L"thanks");
    // Wine gives no other program's icons; the layer's own tests check the icon.
    // The offer window itself has no button of its own.
    EXPECT_NE(buttons[0], window_);

    // Another window covers the offer; the taskbar button brings it back to the front.
    RECT over = windowRect(window_);
    InflateRect(&over, 20, 20);
    const CoveringWindow cover(over);
    ASSERT_TRUE(waitUntil(
        [&] {
            cover.pumpMessages();
            return GetForegroundWindow() == cover.handle();
        },
        5s));
    EXPECT_FALSE(isAbove(window_, cover.handle()));
    clickTaskbarButton(buttons[0]);
    EXPECT_TRUE(waitUntil(
        [&] {
            cover.pumpMessages();
            return GetForegroundWindow() == window_ && isAbove(window_, cover.handle());
        },
        5s));
    EXPECT_TRUE(isAbove(window_, cover.handle()));
    EXPECT_EQ(taskbarWindows(program_->processId()), buttons);
}

TEST_F(ThanksProgramTest, ScreenShowsTheWhiteBannerTextTheRedAcceptButtonAndTheBevelLines) {
    ASSERT_NO_FATAL_FAILURE(start());
    const RECT client = clientRectOnScreen(window_);
    const int left = client.left;
    const int top = client.top;
    const Rgb face = rgbOf(GetSysColor(COLOR_BTNFACE));
    const Rgb shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
    const Rgb highlight = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT));
    const Screenshot shot = screenshotWhen(L"offer", [&](const Screenshot& s) {
        return s.at(left + 200, top + 5) == kWhite && s.at(left + 200, top + 270) == kRed;
    });

    // The banner at (-1, 0): its first column is cut off, so the client's first column
    // shows the picture's second. Picture columns 131 to 142 are wholly text background,
    // column 130 is not: white from client column 130 on, not from 129.
    EXPECT_EQ(shot.at(left, top), kBannerTurquoise);
    EXPECT_EQ(shot.count(kWhite, {left + 130, top, left + 142, top + 253}), 12 * 253)
        << "the text area is white, not the window's grey";
    EXPECT_LT(shot.count(kWhite, {left + 129, top, left + 130, top + 253}), 253);
    // The top margin of the text area, across to the right edge.
    EXPECT_EQ(shot.count(kWhite, {left + 130, top, left + 397, top + 23}), 267 * 23);

    // The bevel: a dark line on the banner's last row, the face colour, a light line.
    EXPECT_EQ(shot.count(shadow, {left, top + 253, left + 397, top + 254}), 397);
    EXPECT_EQ(shot.count(face, {left, top + 254, left + 397, top + 255}), 397);
    EXPECT_EQ(shot.count(highlight, {left, top + 255, left + 397, top + 256}), 397);

    // "I ACCEPT": a maroon frame around a red face with black text.
    const RECT accept{left + 176, top + 264, left + 176 + 97, top + 264 + 25};
    const int frame = 2 * 97 + 2 * 23;
    const int inside = 95 * 23;
    EXPECT_EQ(shot.count(kMaroon, accept), frame);
    const RECT acceptFace{accept.left + 1, accept.top + 1, accept.right - 1, accept.bottom - 1};
    const int red = shot.count(kRed, acceptFace);
    const int text = shot.count(kBlack, acceptFace);
    EXPECT_GT(text, 20) << "the caption is drawn";
    EXPECT_GT(red, inside * 3 / 4);
    // The ring just inside the frame is all face.
    EXPECT_EQ(
        shot.count(kRed, {acceptFace.left, acceptFace.top, acceptFace.right, acceptFace.top + 1}),
        95);

    // "Decline": the same frame around the window's face colour.
    const RECT decline{left + 291, top + 264, left + 291 + 97, top + 264 + 25};
    EXPECT_EQ(shot.count(kMaroon, decline), frame);
    EXPECT_GT(shot.count(
                  face, {decline.left + 1, decline.top + 1, decline.right - 1, decline.bottom - 1}),
              inside * 3 / 4);
}

// The bounding box of the caption's black pixels inside a button.
RECT captionBox(const Screenshot& shot, const RECT& button) {
    RECT box{button.right, button.bottom, button.left, button.top};
    for (int y = button.top + 1; y < button.bottom - 1; ++y) {
        for (int x = button.left + 1; x < button.right - 1; ++x) {
            if (shot.at(x, y) != kBlack) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

TEST_F(ThanksProgramTest, AcceptShowsMouseOverAndPressedLooksAndAPressReleasedOutsideDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    const RECT client = clientRectOnScreen(window_);
    const RECT button{client.left + 176, client.top + 264, client.left + 273, client.top + 289};
    const POINT centre = centreOf(button);
    const int frame = 2 * 97 + 2 * 23;
    const auto blackFrame = [&](const Screenshot& s) {
        return s.at(button.left, button.top) == kBlack &&
               s.at(button.right - 1, button.bottom - 1) == kBlack;
    };

    const Screenshot idle = screenshotWhen(
        L"idle", [&](const Screenshot& s) { return s.at(button.left, button.top) == kMaroon; });
    EXPECT_EQ(idle.count(kMaroon, button), frame);

    moveMouse(centre);
    const Screenshot over = screenshotWhen(L"over", blackFrame);
    EXPECT_EQ(over.count(kMaroon, button), 0);
    EXPECT_GE(over.count(kBlack, button), frame);
    EXPECT_EQ(over.at(button.left + 1, button.top + 1), kRed);
    const RECT overCaption = captionBox(over, button);

    pressLeftButton();
    const Screenshot pressed = screenshotWhen(L"pressed", [&](const Screenshot& s) {
        return blackFrame(s) && captionBox(s, button).left == overCaption.left + 1;
    });
    const RECT pressedCaption = captionBox(pressed, button);
    EXPECT_EQ(pressedCaption.left, overCaption.left + 1) << "caption moved one pixel right";
    EXPECT_EQ(pressedCaption.top, overCaption.top + 1) << "and one pixel down";
    EXPECT_EQ(pressed.at(button.left + 1, button.top + 1), kRed);

    // Dragged off the button the press shows no more, and letting go there is no click.
    moveMouse(clientPoint(60, 280));
    const Screenshot dragged = screenshotWhen(
        L"dragged", [&](const Screenshot& s) { return s.at(button.left, button.top) == kMaroon; });
    EXPECT_EQ(dragged.count(kMaroon, button), frame);
    releaseLeftButton();
    expectNothingHappened();
}

TEST_F(ThanksProgramTest, RightClicksAndClicksOnTheBannerDoNothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    rightClick(centreOf(clientRectOnScreen(accept_)));
    rightClick(centreOf(clientRectOnScreen(decline_)));
    leftClick(clientPoint(200, 100));
    expectNothingHappened();
}

TEST_F(ThanksProgramTest, KeysDoNothingButAltF4ClosesWithNothingOpened) {
    ASSERT_NO_FATAL_FAILURE(start());
    leftClick(clientPoint(200, 100));  // the window has the keyboard
    for (const char* key : {"Tab", "Return", "space", "Escape", "Tab", "space", "Return"}) {
        pressKey(key);
    }
    expectNothingHappened();

    pressKey("alt+F4");
    expectEndedNormally();
    std::this_thread::sleep_for(kPageGrace);
    EXPECT_FALSE(program_->installerBesideProgram().has_value());
    EXPECT_THAT(browser_->pages(), IsEmpty());
}

// The point in the caption bar where the window reports its close box.
POINT closeBox(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const RECT client = clientRectOnScreen(window);
    const int y = (frame.top + client.top) / 2;
    int first = -1;
    int last = -1;
    for (int x = frame.right - 1; x > frame.left; --x) {
        DWORD_PTR hit = 0;
        SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_BLOCK, 2000, &hit);
        if (hit == HTCLOSE) {
            if (last < 0) last = x;
            first = x;
        } else if (last >= 0) {
            break;
        }
    }
    return {(first + last) / 2, y};
}

TEST_F(ThanksProgramTest, TheCloseBoxEndsTheProgramWithNothingStartedOrOpened) {
    ASSERT_NO_FATAL_FAILURE(start());
    const POINT box = closeBox(window_);
    ASSERT_GE(box.x, 0) << "no close box found";
    leftClick(box);
    expectEndedNormally();
    std::this_thread::sleep_for(kPageGrace);
    EXPECT_FALSE(program_->installerBesideProgram().has_value());
    EXPECT_THAT(browser_->pages(), IsEmpty());
}

TEST_F(ThanksProgramTest, DeclineOpensTheDeclinedPageAndEndsWithoutTheInstaller) {
    ASSERT_NO_FATAL_FAILURE(start());
    leftClick(centreOf(clientRectOnScreen(decline_)));
    expectEndedNormally();
    EXPECT_THAT(waitForPages(1), ElementsAre(Field(&OpenedPage::address, kDeclinedPage)));
    std::this_thread::sleep_for(kPageGrace);
    EXPECT_EQ(browser_->pages().size(), 1u);
    EXPECT_FALSE(program_->installerBesideProgram().has_value());
}

TEST_F(ThanksProgramTest, AssistiveTechnologySeesTwoPushButtonsNamedByTheirCaptions) {
    ASSERT_NO_FATAL_FAILURE(start());
    const struct {
        HWND button;
        const wchar_t* caption;
    } buttons[] = {{accept_, L"I ACCEPT"}, {decline_, L"Decline"}};
    for (const auto& [button, caption] : buttons) {
        SCOPED_TRACE(caption);
        const std::optional<AccessibleView> view = accessibleView(button);
        ASSERT_TRUE(view.has_value()) << "no accessible object";
        EXPECT_EQ(view->role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(view->name, caption);
        EXPECT_EQ(view->defaultAction, L"Press");
        // The buttons take no keyboard focus, and say so.
        EXPECT_EQ(view->state & STATE_SYSTEM_FOCUSABLE, 0);
    }
    // Asking presses nothing.
    expectNothingHappened();
}

TEST_F(ThanksProgramTest, AssistiveTechnologyReadsTheWholeOfferOfTheBanner) {
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND banner = findChild(window_, L"TRxGIFAnimator");
    ASSERT_NE(banner, nullptr);
    const std::optional<AccessibleView> view = accessibleView(banner);
    ASSERT_TRUE(view.has_value()) << "no accessible object";
    EXPECT_EQ(view->role, ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(view->name, L"Thank you for downloading Starfall Software!");
    EXPECT_EQ(view->description, win32::toWide(thanks::kBannerText));
    // What a user must hear before answering: the site, the notice to those under 18, and
    // which button does what.
    const std::wstring host = win32::toWide(kSite.substr(std::string("http://").size()));
    for (const std::wstring& part :
         {L"update your browser's start page to the Starfall Portal at " + host,
          std::wstring(L"If you are under 18 years of age, please have your parents read this "
                       L"bonus screen."),
          std::wstring(L"Click I ACCEPT below to update your start page, or click Decline to "
                       L"keep it as it is.")}) {
        EXPECT_NE(view->description.find(part), std::wstring::npos) << win32::toUtf8(part);
    }
}

TEST_F(ThanksProgramTest, TheDefaultActionOfDeclineOpensTheDeclinedPage) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(doDefaultAction(decline_));
    expectEndedNormally();
    EXPECT_THAT(waitForPages(1), ElementsAre(Field(&OpenedPage::address, kDeclinedPage)));
    std::this_thread::sleep_for(kPageGrace);
    EXPECT_EQ(browser_->pages().size(), 1u);
    EXPECT_FALSE(program_->installerBesideProgram().has_value());
}

TEST_F(ThanksProgramTest, TheDefaultActionOfAcceptRunsTheInstallerThenOpensTheThanksPage) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(doDefaultAction(accept_));
    expectEndedNormally();
    ASSERT_THAT(waitForPages(1), ElementsAre(Field(&OpenedPage::address, kThanksPage)));
    const std::optional<InstallerRun> installer = program_->installerBesideProgram();
    ASSERT_TRUE(installer.has_value()) << "the installer did not run";
    EXPECT_EQ(installer->commandLine, "zandor.exe " + kSite);
}

TEST_F(ThanksProgramTest, AcceptRunsTheInstallerWithTheSiteAndWaitsBeforeTheThanksPage) {
    // Long enough for the checks below on a loaded machine.
    ASSERT_NO_FATAL_FAILURE(start({.installerDelayMs = 5000}));
    leftClick(centreOf(clientRectOnScreen(accept_)));

    // While the installer runs the window takes no input and nothing is opened; messages
    // that other programs send to it are answered.
    ASSERT_TRUE(waitUntil([&] { return program_->installerBesideProgram().has_value(); }, 10s))
        << "the installer did not start";
    EXPECT_TRUE(program_->windowResponds(1s)) << "a sent message was not answered";
    const RECT decline = clientRectOnScreen(decline_);
    moveMouse(centreOf(decline));
    std::this_thread::sleep_for(500ms);
    const Screenshot waiting = screenshot(L"waiting");
    EXPECT_EQ(waiting.at(decline.left, decline.top), kMaroon) << "the pointer was followed";
    EXPECT_EQ(waiting.at(decline.right - 1, decline.bottom - 1), kMaroon);
    EXPECT_FALSE(program_->installerBesideProgram()->endedNs.has_value());
    EXPECT_THAT(browser_->pages(), IsEmpty());
    EXPECT_FALSE(program_->hasExited());

    expectEndedNormally();
    const std::vector<OpenedPage> pages = waitForPages(1);
    ASSERT_THAT(pages, ElementsAre(Field(&OpenedPage::address, kThanksPage)));
    const std::optional<InstallerRun> installer = program_->installerBesideProgram();
    ASSERT_TRUE(installer.has_value());
    EXPECT_EQ(installer->commandLine, "zandor.exe " + kSite);
    ASSERT_TRUE(installer->endedNs.has_value());
    EXPECT_GE(pages[0].timeNs, *installer->endedNs) << "the page opened before the installer ended";
    std::this_thread::sleep_for(kPageGrace);
    EXPECT_EQ(browser_->pages().size(), 1u);
}

// A screen reader presses "I ACCEPT" through the default action and goes on reading the
// window while the installer runs: every question, and the release of each object, is
// answered at once; a default action of Decline meanwhile changes nothing.
TEST_F(ThanksProgramTest, AScreenReaderIsAnsweredWhileTheInstallerRuns) {
    ASSERT_NO_FATAL_FAILURE(start({.installerDelayMs = 10000}));
    const HWND banner = findChild(window_, L"TRxGIFAnimator");
    ASSERT_NE(banner, nullptr);
    const auto expectAnsweredAtOnce = [](const std::vector<TimedCall>& calls,
                                         std::size_t expected) {
        EXPECT_EQ(calls.size(), expected);
        for (const TimedCall& call : calls) {
            EXPECT_TRUE(SUCCEEDED(call.result))
                << call.what << " failed with 0x" << std::hex << call.result;
            EXPECT_LT(call.took, 1s) << call.what << " took " << call.took.count() << " ms";
        }
    };
    {
        SCOPED_TRACE("pressing I ACCEPT");
        expectAnsweredAtOnce(timedAccessibleCalls(accept_, true), 6);
    }
    ASSERT_TRUE(waitUntil([&] { return program_->installerBesideProgram().has_value(); }, 10s))
        << "the installer did not start";

    const struct {
        const char* name;
        HWND window;
        bool press;
    } asked[] = {
        {"I ACCEPT", accept_, false}, {"Decline", decline_, true}, {"banner", banner, false}};
    for (const auto& [name, window, press] : asked) {
        SCOPED_TRACE(name);
        expectAnsweredAtOnce(timedAccessibleCalls(window, press), press ? 6 : 5);
    }
    // All of it happened while the installer ran.
    EXPECT_FALSE(program_->installerBesideProgram()->endedNs.has_value());
    EXPECT_THAT(browser_->pages(), IsEmpty());

    ASSERT_TRUE(program_->waitForExit(20s)) << "the program did not end";
    EXPECT_EQ(program_->exitCode(), 0u);
    ASSERT_THAT(waitForPages(1), ElementsAre(Field(&OpenedPage::address, kThanksPage)));
    std::this_thread::sleep_for(kPageGrace);
    EXPECT_EQ(browser_->pages().size(), 1u);
}

struct AcceptCase {
    const char* name;
    ProgramSetup setup;
    bool installerRuns;
};

void PrintTo(const AcceptCase& acceptCase, std::ostream* out) {
    *out << acceptCase.name;
}

class AcceptOutcomeTest : public ThanksProgramTest,
                          public ::testing::WithParamInterface<AcceptCase> {};

// However the installer ends, or when it cannot start at all, the thank-you page follows.
TEST_P(AcceptOutcomeTest, OpensTheThanksPageAndEnds) {
    ASSERT_NO_FATAL_FAILURE(start(GetParam().setup));
    leftClick(centreOf(clientRectOnScreen(accept_)));
    expectEndedNormally();
    EXPECT_THAT(waitForPages(1), ElementsAre(Field(&OpenedPage::address, kThanksPage)));
    const std::optional<InstallerRun> installer = program_->installerBesideProgram();
    EXPECT_EQ(installer.has_value(), GetParam().installerRuns);
    if (installer) {
        EXPECT_TRUE(installer->endedNs.has_value());
    }
    EXPECT_FALSE(program_->installerInWorkingFolder().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    , AcceptOutcomeTest,
    ::testing::Values(
        AcceptCase{"InstallerEndsWithCode3", {.installerExitCode = 3}, true},
        AcceptCase{"InstallerMissing", {.installerBesideProgram = false}, false},
        AcceptCase{
            "InstallerBroadcastsASettingChangeBeforeItEnds", {.installerBroadcasts = true}, true},
        AcceptCase{"InstallerBesideAndOnePlantedInTheWorkingFolder",
                   {.installerPlantedInWorkingFolder = true},
                   true},
        AcceptCase{"OnlyAnInstallerPlantedInTheWorkingFolder",
                   {.installerBesideProgram = false, .installerPlantedInWorkingFolder = true},
                   false}),
    [](const ::testing::TestParamInfo<AcceptCase>& param) {
        return std::string(param.param.name);
    });

// The offer window at a screen density: the 96-dpi design grown by one factor, the banner
// drawn for it filling the client width, its text area white to the right edge.
class ThanksDensityTest : public ThanksProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ThanksDensityTest, LooksLikeTheDesignScaledWithTheBannerFillingTheWidth) {
    const int dpi = GetParam();
    const ScreenDensity density(dpi);
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND picture = findChild(window_, L"TRxGIFAnimator");
    const HWND bevel = findChild(window_, L"TBevel");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(bevel, nullptr);

    RECT client{};
    GetClientRect(window_, &client);
    const DesignScale scaled(window_, 397);
    EXPECT_NEAR(scaled.factor, dpi / 96.0, 0.15);
    EXPECT_NEAR(client.bottom, scaled(295), 2);
    const RECT accept = boundsInParent(accept_);
    EXPECT_NEAR(accept.left, scaled(176), 2);
    EXPECT_NEAR(accept.top, scaled(264), 2);
    EXPECT_NEAR(accept.right - accept.left, scaled(97), 2);
    // The picture takes the scaled design size from the scaled (-1, 0), left of the client
    // area, so it covers the client width.
    const RECT banner = boundsInParent(picture);
    EXPECT_EQ(banner.left, -scaled(1));
    EXPECT_EQ(banner.top, 0);
    EXPECT_GE(banner.right, client.right);
    EXPECT_NEAR(banner.right - banner.left, scaled(398), 1);
    EXPECT_NEAR(banner.bottom, scaled(254), 1);
    EXPECT_NEAR(boundsInParent(bevel).top, scaled(253), 1);

    const Screenshot shot = screenshotWhen(L"density", [&](const Screenshot& s) {
        const RECT c = clientRectOnScreen(window_);
        return s.at(c.right - 2, c.top + client.bottom / 3) == kWhite;
    });
    const RECT onScreen = clientRectOnScreen(window_);
    const Rgb face = rgbOf(GetSysColor(COLOR_BTNFACE));
    // No strip of the form's colour right of the banner or below it, above the bevel.
    int grey = 0;
    for (int y = onScreen.top + scaled(10); y < onScreen.top + scaled(244); ++y) {
        grey += shot.at(onScreen.right - 1, y) == face;
    }
    EXPECT_EQ(grey, 0) << "the form's colour shows right of the banner";
    for (int x = onScreen.left; x < onScreen.right; x += 7) {
        EXPECT_NE(shot.at(x, onScreen.top + scaled(252)), face) << "below the banner at " << x;
    }
    // The wizard's ground at the strip's corners, the text area white at the right edge.
    const Rgb corner = shot.at(onScreen.left + 1, onScreen.top + 1);
    EXPECT_TRUE(corner.red < 100 && corner.green > 130 && corner.blue > 130) << describe(corner);
    EXPECT_EQ(shot.at(onScreen.right - 3, onScreen.top + 3), kWhite);

    if (const auto target = keptScreenshot(L"thanks-" + std::to_wstring(dpi) + L"dpi.png")) {
        const std::wstring from = program_->scratchFolder() + L"\\density.png";
        cropPng(from, windowRect(window_), *target);
        // The README shows the window at the design's density.
        if (dpi == 96) cropPng(from, windowRect(window_), *keptScreenshot(L"thanks.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, ThanksDensityTest, ::testing::Values(96, 120, 144, 192),
                         [](const auto& param) { return std::to_string(param.param); });

}  // namespace
}  // namespace thankstest
