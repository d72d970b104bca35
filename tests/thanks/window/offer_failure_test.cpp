// A failure in one of the offer window's handlers (here the shell's page opening, stood in
// for) reaches the user as the application's report: a box captioned with the title, the
// message with its final full stop, owned by the application's window; the window stays.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "desktop/user_input.h"
#include "desktop/wait_until.h"
#include "desktop/window_probe.h"
#include "gui/application.h"
#include "thanks/main.h"
#include "thanks/shell_system.h"
#include "win32/utf16.h"

namespace thankstest {
namespace {

using namespace std::chrono_literals;
using namespace desktoptest;

enum class Answer { Accept, Decline };

void PrintTo(Answer answer, std::ostream* out) {
    *out << (answer == Answer::Accept ? "I ACCEPT" : "Decline");
}

class OfferFailureTest : public ::testing::TestWithParam<Answer> {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0') << "these tests need an X display";
        moveMouse({1000, 700});
    }
    void TearDown() override { thanks::shellSystem() = thanks::realShellSystem(); }
};

TEST_P(OfferFailureTest, TheHandlersFailureShowsTheApplicationsBoxAndTheWindowStays) {
    std::atomic<int> opens{0};
    thanks::shellSystem().shellExecute = [&](HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR,
                                             INT) -> HINSTANCE {
        ++opens;
        throw std::runtime_error("No browser answers");
    };

    gui::Application->Initialize();
    gui::Application->CreateForm(Form1);
    const HWND form = Form1->Handle();
    const HWND button = GetParam() == Answer::Accept ? Form1->FlatSpeedButton1->Handle()
                                                     : Form1->FlatSpeedButton2->Handle();
    const std::wstring title = win32::toWide(gui::Application->Title());
    const HWND application = gui::Application->Handle();

    std::wstring text;
    HWND boxOwner = nullptr;
    bool stayedOpen = false;
    std::thread user([&] {
        if (waitUntil([&] { return IsWindowVisible(form) != FALSE; }, 20s)) {
            std::this_thread::sleep_for(300ms);
            leftClick(centreOf(clientRectOnScreen(button)));
            HWND box = nullptr;
            if (waitUntil([&] { return (box = FindWindowW(L"#32770", title.c_str())) != nullptr; },
                          10s)) {
                text = windowText(GetDlgItem(box, 0xFFFF));
                boxOwner = GetWindow(box, GW_OWNER);
                pressKey("Return");
                waitUntil([&] { return !IsWindow(box); }, 10s);
                stayedOpen = waitUntil([&] { return IsWindowEnabled(form) != FALSE; }, 10s) &&
                             IsWindowVisible(form);
            }
        }
        PostMessageW(form, WM_CLOSE, 0, 0);
    });
    gui::Application->Run();
    user.join();

    EXPECT_EQ(opens, 1);
    EXPECT_EQ(text, L"No browser answers.");
    EXPECT_EQ(boxOwner, application);
    EXPECT_TRUE(stayedOpen);
}

INSTANTIATE_TEST_SUITE_P(, OfferFailureTest, ::testing::Values(Answer::Accept, Answer::Decline),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param == Answer::Accept ? "Accept"
                                                                             : "Decline");
                         });

}  // namespace
}  // namespace thankstest
