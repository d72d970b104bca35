// The dispatch boundary on its own, with no application: a handler's exception goes to the
// installed sink and no further, and the window's one owner lets the handle go when the
// system destroys the window, or destroys it without a word to the target.

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/owned_window.h"
#include "gui/window_target.h"

namespace {

constexpr UINT kThrow = WM_APP + 10;
constexpr UINT kAnswer = WM_APP + 11;

std::vector<std::string> sunk;

void collect(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        sunk.emplace_back(e.what());
    } catch (...) {
        sunk.emplace_back("?");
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
    bool throwOnPaint = false;

  protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case kThrow:
                throw std::runtime_error("handler failed");
            case kAnswer:
                return 42;
            case WM_PAINT:
                // Never validated: the system asks again at every update.
                if (throwOnPaint) throw std::runtime_error("paint failed");
                break;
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
        previous_ = gui::WindowTarget::setExceptionSink(&collect);
    }
    void TearDown() override { gui::WindowTarget::setExceptionSink(previous_); }

    gui::ExceptionSink previous_ = nullptr;
};

TEST_F(WindowTargetTest, AHandlersExceptionReachesTheSinkAndTheWindowGoesOn) {
    TestTarget target;
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(target.window.get(), hwnd);

    EXPECT_EQ(SendMessageW(hwnd, kThrow, 0, 0), 0) << "handled, with nothing thrown out";
    EXPECT_EQ(sunk, std::vector<std::string>{"handler failed"});
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 42);
}

// A paint handler that fails fails again at every repaint (and the report's own box makes
// repaints): each kind of message is reported once, each kind on its own.
TEST_F(WindowTargetTest, AFailureIsReportedOncePerMessageKind) {
    TestTarget target;
    target.throwOnPaint = true;
    HWND hwnd = target.create();
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    for (int repaint = 0; repaint < 3; ++repaint) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    EXPECT_EQ(sunk, std::vector<std::string>{"paint failed"});
    for (int send = 0; send < 3; ++send) EXPECT_EQ(SendMessageW(hwnd, kThrow, 0, 0), 0);
    EXPECT_EQ(sunk, (std::vector<std::string>{"paint failed", "handler failed"}));
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 42);
    target.throwOnPaint = false;
    ValidateRect(hwnd, nullptr);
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
