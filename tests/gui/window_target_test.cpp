// The dispatch boundary on its own, with no application: a handler's exception goes to the
// installed sink and no further; every failure of a user's act is handed on each time, one
// of a message that the system repeats on its own once until the user acts again and never
// while a report is open; and the window's one owner lets the handle go when the system
// destroys the window, or destroys it without a word to the target.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/failure_reports.h"
#include "gui/owned_window.h"
#include "gui/window_target.h"

namespace {

constexpr UINT kThrow = WM_APP + 10;
constexpr UINT kAnswer = WM_APP + 11;

std::vector<std::string> sunk;
// Runs inside the sink, as a report's box runs a message loop while it is open.
std::function<void()> whileReportOpen;

void collect(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        sunk.emplace_back(e.what());
    } catch (...) {
        sunk.emplace_back("?");
    }
    if (whileReportOpen) {
        const std::function<void()> once = std::move(whileReportOpen);
        whileReportOpen = nullptr;
        once();
    }
}

class TestTarget : public gui::WindowTarget {
  public:
    TestTarget() : gui::WindowTarget(window) {}

    HWND create() {
        const wchar_t* name = registerClass(L"WindowTargetTest", 0, nullptr);
        return createWindow(name, 0, WS_POPUP, L"", 0, 0, 10, 10, nullptr);
    }

    gui::OwnedWindow window;
    int destroyMessages = 0;
    // The messages whose handler throws, each failure numbered.
    std::set<UINT> failing;
    int failures = 0;

  protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kThrow || failing.count(message) != 0) {
            // Never validated when it is WM_PAINT: the system asks again at every update.
            throw std::runtime_error("failed " + std::to_string(++failures));
        }
        switch (message) {
            case kAnswer:
                return 42;
            case WM_DESTROY:
                ++destroyMessages;
                break;
            default:
                break;
        }
        return defaultHandling(message, wParam, lParam);
    }
};

class WindowTargetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sunk.clear();
        whileReportOpen = nullptr;
        previous_ = gui::WindowTarget::setExceptionSink(&collect);
    }
    void TearDown() override {
        whileReportOpen = nullptr;
        gui::WindowTarget::setExceptionSink(previous_);
    }

    gui::ExceptionSink previous_ = nullptr;
};

using Reports = std::vector<std::string>;

TEST_F(WindowTargetTest, AHandlersExceptionReachesTheSinkAndTheWindowGoesOn) {
    TestTarget target;
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(target.window.get(), hwnd);

    EXPECT_EQ(SendMessageW(hwnd, kThrow, 0, 0), 0) << "handled, with nothing thrown out";
    EXPECT_EQ(sunk, Reports{"failed 1"});
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 42);
}

struct MessageCase {
    const char* name;
    UINT message;
};

void PrintTo(const MessageCase& messageCase, std::ostream* out) {
    *out << messageCase.name;
}

std::string caseName(const ::testing::TestParamInfo<MessageCase>& info) {
    return info.param.name;
}

// A click, a key, a menu command, a message another program sends on the user's behalf:
// the second and third failure are reported as the first was, whatever failed before.
class FailureOfAnAct : public WindowTargetTest,
                       public ::testing::WithParamInterface<MessageCase> {};

TEST_P(FailureOfAnAct, IsReportedEachTime) {
    TestTarget target;
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    target.failing = {GetParam().message};
    for (int send = 0; send < 3; ++send) SendMessageW(hwnd, GetParam().message, 0, 0);
    EXPECT_EQ(sunk, (Reports{"failed 1", "failed 2", "failed 3"}));
}

INSTANTIATE_TEST_SUITE_P(
    Acts, FailureOfAnAct,
    ::testing::Values(MessageCase{"Command", WM_COMMAND},
                      MessageCase{"SystemCommand", WM_SYSCOMMAND},
                      MessageCase{"KeyDown", WM_KEYDOWN}, MessageCase{"Character", WM_CHAR},
                      MessageCase{"ButtonUp", WM_LBUTTONUP}, MessageCase{"Notify", WM_NOTIFY},
                      MessageCase{"Close", WM_CLOSE}, MessageCase{"ProgramsOwn", kThrow}),
    caseName);

// What the system sends again and again without the user: one report per window and kind
// until the user presses a key or a mouse button.
class FailureOfARepeatedMessage : public WindowTargetTest,
                                  public ::testing::WithParamInterface<MessageCase> {};

TEST_P(FailureOfARepeatedMessage, IsReportedOnceUntilTheUserActs) {
    TestTarget target;
    TestTarget other;
    HWND hwnd = target.create();
    HWND otherHwnd = other.create();
    ASSERT_NE(hwnd, nullptr);
    ASSERT_NE(otherHwnd, nullptr);
    target.failing = {GetParam().message};
    other.failing = {GetParam().message};

    for (int send = 0; send < 3; ++send) SendMessageW(hwnd, GetParam().message, 0, 0);
    EXPECT_EQ(target.failures, 3);
    EXPECT_EQ(sunk, Reports{"failed 1"});

    // Another window's failure is its own.
    SendMessageW(otherHwnd, GetParam().message, 0, 0);
    EXPECT_EQ(sunk, (Reports{"failed 1", "failed 1"}));

    // A failure of an act in between is still told, and changes nothing for the repeats.
    target.failing.insert(kThrow);
    SendMessageW(hwnd, kThrow, 0, 0);
    SendMessageW(hwnd, GetParam().message, 0, 0);
    EXPECT_EQ(sunk, (Reports{"failed 1", "failed 1", "failed 4"}));

    gui::FailureReports::userInputSeen();
    for (int send = 0; send < 3; ++send) SendMessageW(hwnd, GetParam().message, 0, 0);
    EXPECT_EQ(sunk, (Reports{"failed 1", "failed 1", "failed 4", "failed 6"}));
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, FailureOfARepeatedMessage,
    ::testing::Values(
        MessageCase{"Paint", WM_PAINT}, MessageCase{"FramePaint", WM_NCPAINT},
        MessageCase{"EraseBackground", WM_ERASEBKGND}, MessageCase{"PrintClient", WM_PRINTCLIENT},
        MessageCase{"StaticColour", WM_CTLCOLORSTATIC}, MessageCase{"ButtonColour", WM_CTLCOLORBTN},
        MessageCase{"EditColour", WM_CTLCOLOREDIT}, MessageCase{"DrawItem", WM_DRAWITEM},
        MessageCase{"Timer", WM_TIMER}, MessageCase{"HitTest", WM_NCHITTEST},
        MessageCase{"Cursor", WM_SETCURSOR}, MessageCase{"MouseMove", WM_MOUSEMOVE}),
    caseName);

TEST(MessageKinds, TheUsersPressesAreInputAndTheSystemsRepeatsAreNot) {
    for (UINT press : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_NCLBUTTONDOWN,
                       WM_MOUSEWHEEL}) {
        EXPECT_TRUE(gui::isUserInput(press)) << press;
        EXPECT_FALSE(gui::isRepeatedBySystem(press)) << press;
    }
    // A release or a move follows a press, or none: it must not reopen the reports.
    for (UINT notAPress : {WM_KEYUP, WM_LBUTTONUP, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}) {
        EXPECT_FALSE(gui::isUserInput(notAPress)) << notAPress;
    }
}

// A paint handler that fails fails again at every repaint, and the report's own box makes
// repaints: the system's real repaints give one report.
TEST_F(WindowTargetTest, AWindowThatFailsAtEveryRepaintIsReportedOnce) {
    TestTarget target;
    target.failing = {WM_PAINT};
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    for (int repaint = 0; repaint < 3; ++repaint) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    EXPECT_GE(target.failures, 3);
    EXPECT_EQ(sunk, Reports{"failed 1"});
    target.failing.clear();
    ValidateRect(hwnd, nullptr);
}

// While a report's box is open nothing repeated is added to it (the box itself makes the
// repaints), but a user's act through another program is still told; once the box has
// closed, a repeated failure that was held back is told when it comes again.
TEST_F(WindowTargetTest, WhileAReportIsOpenOnlyActsAreReported) {
    TestTarget first;
    TestTarget second;
    HWND firstHwnd = first.create();
    HWND secondHwnd = second.create();
    ASSERT_NE(firstHwnd, nullptr);
    ASSERT_NE(secondHwnd, nullptr);
    first.failing = {kThrow};
    second.failing = {WM_ERASEBKGND, kThrow};

    whileReportOpen = [&] {
        SendMessageW(secondHwnd, WM_ERASEBKGND, 0, 0);
        SendMessageW(firstHwnd, WM_ERASEBKGND, 0, 0);  // does not fail: handled
        SendMessageW(secondHwnd, kThrow, 0, 0);
    };
    SendMessageW(firstHwnd, kThrow, 0, 0);
    EXPECT_EQ(second.failures, 2);
    EXPECT_EQ(sunk, (Reports{"failed 1", "failed 2"})) << "the act inside, not the repaint";

    SendMessageW(secondHwnd, WM_ERASEBKGND, 0, 0);
    SendMessageW(secondHwnd, WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(sunk, (Reports{"failed 1", "failed 2", "failed 3"}));
}

TEST_F(WindowTargetTest, WithoutASinkTheExceptionStillStopsAtTheBoundary) {
    gui::WindowTarget::setExceptionSink(nullptr);
    TestTarget target;
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(SendMessageW(hwnd, kThrow, 0, 0), 0);
    EXPECT_TRUE(sunk.empty());
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 42);
}

TEST_F(WindowTargetTest, TheOwnerLetsGoOfAWindowTheSystemDestroyed) {
    TestTarget target;
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    DestroyWindow(hwnd);
    EXPECT_EQ(target.destroyMessages, 1);
    EXPECT_EQ(target.window.get(), nullptr);
    EXPECT_EQ(target.windowHandle(), nullptr);
}

TEST_F(WindowTargetTest, TheOwnerDestroysTheWindowWithoutCallingBackIntoTheTarget) {
    TestTarget target;
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    target.window.reset();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(target.destroyMessages, 0);
    EXPECT_EQ(target.window.get(), nullptr);
}

}  // namespace
