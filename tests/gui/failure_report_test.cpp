// The application's default report with its real message loop and real input: each failing
// click shows its own box, closed by the mouse or by Enter, and a window that fails at every
// repaint shows one box, not one per repaint, until the user acts again.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/user_input.h"
#include "desktop/wait_until.h"
#include "desktop/window_probe.h"
#include "gui/application.h"
#include "gui/button.h"
#include "gui/form.h"
#include "gui/form_definition.h"
#include "gui/owned_window.h"
#include "gui/window_target.h"
#include "win32/utf16.h"

namespace {

using namespace std::chrono_literals;
using namespace desktoptest;

// The tests run the application's message loop on the test thread while a second thread plays the
// user with mouse and keyboard input. The form has one button that throws and one that does not,
// and a separate painter window throws on each WM_PAINT while told to. Report boxes are found by
// this title, which SetUp gives the application before the form is created. What the acting thread
// gathers is checked only after the loop has ended and that thread has been joined.
const std::string kTitle = "Próba raportów";
// An upper limit for each wait on the user's side.
constexpr auto kSoon = 10s;

class TFailingForm : public gui::TForm {
  public:
    explicit TFailingForm(gui::TComponent* owner);

    gui::TButton* Failing = nullptr;
    gui::TButton* Working = nullptr;

    // The number goes up before the text is made, so the first click reports 1 and the third 3;
    // the changing text shows that each box belongs to its own click.
    void FailingClick(gui::TObject*) {
        throw std::runtime_error("Nie można " + std::to_string(++failingClicks));
    }
    void WorkingClick(gui::TObject*) { ++workingClicks; }

    std::atomic<int> failingClicks{0};
    std::atomic<int> workingClicks{0};
};

const std::array<gui::ComponentRow<TFailingForm>, 2> kComponents{
    gui::component<&TFailingForm::Failing>(
        "Failing", {.control = {.bounds = {16, 16, 120, 25}, .text = "Błąd", .tabOrder = 0},
                    .OnClick = &TFailingForm::FailingClick}),
    gui::component<&TFailingForm::Working>(
        "Working", {.control = {.bounds = {16, 56, 120, 25}, .text = "Dobrze", .tabOrder = 1},
                    .OnClick = &TFailingForm::WorkingClick}),
};

// Defined after kComponents because objects at namespace scope in one file are initialised in
// order of definition. Both buttons fit the client area: they end at 16 + 120 = 136 of 200 across,
// and the lower one at 56 + 25 = 81 of 100 down.
const gui::FormDefinition<TFailingForm> kDefinition{
    .form = {.caption = "Okno próbne",
             .borderStyle = gui::bsDialog,
             .position = gui::poScreenCenter,
             .clientWidth = 200,
             .clientHeight = 100,
             .color = gui::clNavy},
    .components = kComponents,
};

// Defined down here because the definition it loads needs the complete class. Loading fills the
// Failing and Working fields.
TFailingForm::TFailingForm(gui::TComponent* owner) : gui::TForm(owner) {
    gui::loadForm(*this, kDefinition);
}

// A window of the layer whose paint handler fails at every repaint while it is told to.
class FailingPainter : public gui::WindowTarget {
  public:
    FailingPainter() : gui::WindowTarget(window_) {}

    HWND create(HWND owner) {
        const wchar_t* name = registerClass(L"FailingPainterTest", 0, nullptr);
        return createWindow(name, 0, WS_POPUP | WS_BORDER | WS_VISIBLE, L"", 8, 8, 120, 80, owner);
    }

    // Atomic because the acting thread clears it, and reads the count below, while the window's
    // own thread is painting.
    std::atomic<bool> failing{true};
    std::atomic<int> failures{0};

  protected:
    // Throwing before the default handling leaves the update region invalid, so the system asks
    // for the same paint again.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT && failing) {
            ++failures;
            throw std::runtime_error("Nie można narysować");
        }
        return defaultHandling(message, wParam, lParam);
    }

  private:
    gui::OwnedWindow window_;
};

// Looks for a top-level window of the system's dialog class with the application's title; null
// when no box is open. The form's own caption differs, so it cannot match.
HWND reportBox() {
    return FindWindowW(L"#32770", win32::toWide(kTitle).c_str());
}

enum class Closing { ByMouse, ByEnter };

void PrintTo(Closing closing, std::ostream* out) {
    *out << (closing == Closing::ByMouse ? "by mouse" : "by Enter");
}

// Closes the open box as the user would; false when it did not go.
bool closeBox(HWND box, Closing closing) {
    // The click is aimed at the box's OK button, whereas Enter names no window and goes wherever
    // the keyboard focus is.
    if (closing == Closing::ByMouse) {
        leftClick(centreOf(windowRect(GetDlgItem(box, IDOK))));
    } else {
        pressKey("Return");
    }
    return waitUntil([&] { return !IsWindow(box); }, kSoon);
}

class FailureReportTest : public ::testing::TestWithParam<Closing> {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0') << "these tests need an X display";
        moveMouse({1000, 700});
        gui::Application->setTitle(kTitle);
        // Fills form_, and the window handle is then kept so that the acting thread can use it
        // without going through the form object.
        gui::Application->CreateForm(form_);
        formWindow_ = form_->Handle();
    }

    // Runs the loop while the user acts on another thread; closes the form when they end.
    template <class User>
    void runWhile(User user) {
        // WM_CLOSE is posted even when the form never showed or the user's part returned early;
        // without it Run would go on waiting and the join would never be reached.
        std::thread acting([&] {
            if (waitUntil([&] { return IsWindowVisible(formWindow_) != FALSE; }, 20s)) user();
            PostMessageW(formWindow_, WM_CLOSE, 0, 0);
        });
        gui::Application->Run();
        acting.join();
    }

    TFailingForm* form_ = nullptr;
    HWND formWindow_ = nullptr;
};

TEST_P(FailureReportTest, EachFailingClickShowsItsOwnBox) {
    std::vector<std::wstring> texts;
    bool allClosed = true;
    runWhile([&] {
        const HWND failing = form_->Failing->Handle();
        for (int click = 0; click < 3; ++click) {
            // An open box keeps the form disabled, and a click on a disabled window would be lost.
            // Returning early leaves fewer than three texts, so the comparison below fails.
            if (!waitUntil([&] { return IsWindowEnabled(formWindow_) != FALSE; }, kSoon)) return;
            leftClick(centreOf(windowRect(failing)));
            HWND box = nullptr;
            if (!waitUntil([&] { return (box = reportBox()) != nullptr; }, kSoon)) return;
            texts.push_back(windowText(GetDlgItem(box, 0xFFFF)));
            // Once a box has failed to close, the short circuit skips closing later ones and the
            // flag stays false.
            allClosed = allClosed && closeBox(box, GetParam());
        }
    });
    EXPECT_EQ(texts,
              (std::vector<std::wstring>{L"Nie można 1.", L"Nie można 2.", L"Nie można 3."}));
    EXPECT_TRUE(allClosed);
}

TEST_P(FailureReportTest, AWindowThatFailsAtEveryRepaintShowsOneBoxUntilTheUserActs) {
    FailingPainter painter;
    ASSERT_NE(painter.create(gui::Application->Handle()), nullptr);
    std::set<HWND> boxes;
    std::wstring text;
    int failuresBehindTheFirstBox = 0;
    bool reportedAgainAfterAClick = false;
    runWhile([&] {
        const HWND painted = painter.windowHandle();
        // Repaints without the user: the window's own box asks for some, these for more.
        const auto repaintFor = [&](std::chrono::milliseconds duration) {
            const auto end = std::chrono::steady_clock::now() + duration;
            while (std::chrono::steady_clock::now() < end) {
                InvalidateRect(painted, nullptr, TRUE);
                if (HWND box = reportBox()) boxes.insert(box);
                std::this_thread::sleep_for(50ms);
            }
        };
        HWND box = nullptr;
        if (!waitUntil([&] { return (box = reportBox()) != nullptr; }, kSoon)) return;
        text = windowText(GetDlgItem(box, 0xFFFF));
        // Taken with the box already open, so the difference counts only paints that failed behind
        // it.
        const int before = painter.failures;
        repaintFor(1500ms);
        failuresBehindTheFirstBox = painter.failures - before;
        if (!closeBox(box, GetParam())) return;
        // The box is gone but the painter still fails; a new box in this time would add a second
        // handle to the set.
        repaintFor(1500ms);

        // A press of the user's starts the reports again: the failure is still there.
        if (!waitUntil([&] { return IsWindowEnabled(formWindow_) != FALSE; }, kSoon)) return;
        // The Working button's handler does not throw, so a box that follows can only come from
        // the painter.
        leftClick(centreOf(windowRect(form_->Working->Handle())));
        HWND again = nullptr;
        reportedAgainAfterAClick =
            waitUntil([&] { return (again = reportBox()) != nullptr && again != box; }, kSoon);
        // Stops the failure before the second box closes, so that later repaints take the default
        // path while the form is being closed.
        painter.failing = false;
        if (again != nullptr) closeBox(again, GetParam());
    });
    EXPECT_EQ(text, L"Nie można narysować.");
    EXPECT_GT(failuresBehindTheFirstBox, 0) << "the repaints did fail while the box was open";
    // Only the two repaint periods add to this set; the box that follows the click is not in it.
    EXPECT_EQ(boxes.size(), 1u) << "one box for every repaint that failed";
    EXPECT_TRUE(reportedAgainAfterAClick);
}

INSTANTIATE_TEST_SUITE_P(, FailureReportTest, ::testing::Values(Closing::ByMouse, Closing::ByEnter),
                         [](const ::testing::TestParamInfo<Closing>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // spaced wording of PrintTo cannot serve here.
                             return std::string(info.param == Closing::ByMouse ? "ByMouse"
                                                                               : "ByEnter");
                         });

}  // namespace
