// The first answer of a quick user: a click or a key the moment the offer window has first
// painted, while the program may still be finishing its show and Wine its activation. Each
// case starts the real thanks.exe afresh many times, since a lost click shows only now and
// then.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>

#include "browser_recorder.h"
#include "desktop/screenshot.h"
#include "desktop/user_input.h"
#include "desktop/wait_until.h"
#include "desktop/window_probe.h"
#include "thanks/offer_site.h"
#include "thanks_program.h"

namespace thankstest {

using namespace desktoptest;
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kSite(thanks::kOfferSite);

constexpr Rgb kRed{255, 0, 0};
constexpr int kStarts = 20;

enum class Answer { acceptClicked, declineClicked, enterThenDeclineClicked };

struct FirstAnswerCase {
    const char* name;
    Answer answer;
    // The page that must open, and whether the installer runs before it.
    std::string page;
    bool installerRuns;
};

void PrintTo(const FirstAnswerCase& answerCase, std::ostream* out) {
    *out << answerCase.name;
}

long long msSince(Clock::time_point from) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
}

// A button's place on the screen, from the design's layout at 96 dpi; found without a message
// to the program, which may not be answering yet.
RECT designRectOnScreen(HWND window, int left, int top, int width, int height) {
    const RECT client = clientRectOnScreen(window);
    return {client.left + left, client.top + top, client.left + left + width,
            client.top + top + height};
}

class FirstAnswerTest : public ::testing::TestWithParam<FirstAnswerCase> {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0')
            << "these tests need an X display (DISPLAY) with Wine's desktop";
    }
};

TEST_P(FirstAnswerTest, IsTakenAtTheWindowsFirstPaintOnEveryStart) {
    const FirstAnswerCase& answerCase = GetParam();
    int lost = 0;
    std::ostringstream starts;
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        // The pointer rests away from where the window comes.
        moveMouse({1000, 700});
        PromptInput input;
        ThanksProgram program({});
        const BrowserRecorder browser(program.scratchFolder());
        const HWND window = program.start(WindowReady::visible);
        ASSERT_NE(window, nullptr) << "the offer window did not appear; " << program.state();
        const Clock::time_point visible = Clock::now();

        // The first paint: the red face of I ACCEPT on the screen.
        const RECT accept = designRectOnScreen(window, 176, 264, 97, 25);
        const RECT decline = designRectOnScreen(window, 291, 264, 97, 25);
        const RECT acceptFace{accept.left + 1, accept.top + 1, accept.right - 1,
                              accept.bottom - 1};
        const int faceArea = 95 * 23;
        ASSERT_TRUE(waitUntil([&] { return countOnScreen(kRed, acceptFace) > faceArea * 3 / 4; },
                              10s, 1ms))
            << "the window never painted I ACCEPT";
        const long long paintedMs = msSince(visible);
        const bool foreground = GetForegroundWindow() == window;

        const Clock::time_point painted = Clock::now();
        switch (answerCase.answer) {
            case Answer::acceptClicked:
                input.leftClick(centreOf(accept));
                break;
            case Answer::declineClicked:
                input.leftClick(centreOf(decline));
                break;
            case Answer::enterThenDeclineClicked:
                input.leftClick(centreOf(decline), "Return");
                break;
        }
        const long long inputMs = msSince(painted);

        // Acted on: the installer started, a page opened or the program ended.
        const bool taken = waitUntil(
            [&] {
                return program.hasExited() || program.installerBesideProgram().has_value() ||
                       !browser.pages().empty();
            },
            10s);
        starts << "start " << start << ": painted " << paintedMs << " ms after it was visible, "
               << (foreground ? "the foreground" : "not yet the foreground")
               << "; the input given within " << inputMs << " ms: "
               << (taken ? "acted on" : "LOST") << "\n";
        if (!taken) {
            ++lost;
            continue;
        }
        ASSERT_TRUE(program.waitForExit(10s)) << "the program did not end";
        EXPECT_EQ(program.exitCode(), 0u);
        ASSERT_TRUE(waitUntil([&] { return !browser.pages().empty(); }, 10s)) << "no page opened";
        EXPECT_EQ(browser.pages().front().address, answerCase.page);
        EXPECT_EQ(program.installerBesideProgram().has_value(), answerCase.installerRuns);
    }
    // What each start saw, for the record; the input's time includes xdotool's own pause
    // after a click.
    std::cout << starts.str();
    EXPECT_EQ(lost, 0) << lost << " of " << kStarts << " first answers were lost:\n"
                       << starts.str();
}

INSTANTIATE_TEST_SUITE_P(
    , FirstAnswerTest,
    ::testing::Values(
        FirstAnswerCase{"AcceptClicked", Answer::acceptClicked,
                        kSite + "/startpage/thanks.html", true},
        FirstAnswerCase{"DeclineClicked", Answer::declineClicked,
                        kSite + "/startpage/declined.html", false},
        // Enter answers nothing (the buttons take no focus), so the click after it decides.
        FirstAnswerCase{"EnterThenDeclineClicked", Answer::enterThenDeclineClicked,
                        kSite + "/startpage/declined.html", false}),
    [](const ::testing::TestParamInfo<FirstAnswerCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace thankstest
