// The offer window takes one answer. Its page opener here is a stand-in for a shell that
// runs a message loop while it opens a page (its dialogs and hand-offs do): a click on
// either button during that loop reaches the window, and must start nothing and open no
// second page.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "desktop/message_pump.h"
#include "desktop/user_input.h"
#include "desktop/wait_until.h"
#include "desktop/window_probe.h"
#include "gui/application.h"
#include "thanks/main.h"
#include "thanks/offer_site.h"
#include "thanks/shell_system.h"
#include "win32/utf16.h"

namespace thankstest {
namespace {

using namespace std::chrono_literals;
using namespace desktoptest;

const std::wstring kSite = win32::toWide(thanks::kOfferSite);
const std::wstring kThanksPage = kSite + L"/startpage/thanks.html";
const std::wstring kDeclinedPage = kSite + L"/startpage/declined.html";

enum class Button { Accept, Decline };

struct ClickCase {
    const char* name;
    Button first;
    Button second;
};

void PrintTo(const ClickCase& clickCase, std::ostream* out) {
    *out << clickCase.name;
}

// The buttons' windows, taken on the window's thread before the user starts clicking.
HWND acceptWindow = nullptr;
HWND declineWindow = nullptr;

void clickOn(Button button) {
    leftClick(
        centreOf(clientRectOnScreen(button == Button::Accept ? acceptWindow : declineWindow)));
}

class AnswerOnceTest : public ::testing::TestWithParam<ClickCase> {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0') << "these tests need an X display";
        moveMouse({1000, 700});
    }
    void TearDown() override { thanks::shellSystem() = thanks::realShellSystem(); }
};

TEST_P(AnswerOnceTest, ASecondClickWhileThePageOpensDoesNothing) {
    std::vector<std::wstring> opened;
    int starts = 0;
    thanks::shellSystem().shellExecute = [&](HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR,
                                             INT) {
        EXPECT_STREQ(verb, L"open");
        opened.emplace_back(file);
        // The user clicks again while the shell is busy with the first page.
        if (opened.size() == 1) {
            clickOn(GetParam().second);
            pumpMessagesFor(1500ms);
        }
        return reinterpret_cast<HINSTANCE>(33);
    };

    gui::Application->Initialize();
    gui::Application->CreateForm(Form1);
    // No installer lies beside the test: "I ACCEPT" goes straight to the thank-you page.
    Form1->sfAppExec1->BeforeExecute = [&](gui::TObject*) { ++starts; };

    const HWND form = Form1->Handle();
    acceptWindow = Form1->FlatSpeedButton1->Handle();
    declineWindow = Form1->FlatSpeedButton2->Handle();

    std::atomic<bool> ended{false};
    std::thread user([&] {
        if (!waitUntil([&] { return IsWindowVisible(form) != FALSE; }, 20s)) return;
        std::this_thread::sleep_for(300ms);
        clickOn(GetParam().first);
        // A window that never closes would hang the test: close it after a while.
        if (!waitUntil([&] { return ended.load(); }, 20s)) PostMessageW(form, WM_CLOSE, 0, 0);
    });
    gui::Application->Run();
    ended = true;
    user.join();

    const bool accepted = GetParam().first == Button::Accept;
    EXPECT_EQ(starts, accepted ? 1 : 0);
    EXPECT_EQ(opened, std::vector<std::wstring>{accepted ? kThanksPage : kDeclinedPage});
}

INSTANTIATE_TEST_SUITE_P(
    , AnswerOnceTest,
    ::testing::Values(ClickCase{"AcceptThenAccept", Button::Accept, Button::Accept},
                      ClickCase{"AcceptThenDecline", Button::Accept, Button::Decline},
                      ClickCase{"DeclineThenDecline", Button::Decline, Button::Decline},
                      ClickCase{"DeclineThenAccept", Button::Decline, Button::Accept}),
    [](const ::testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace thankstest
