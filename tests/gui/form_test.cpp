// Forms built from a definition, on Wine's desktop: the controls' windows and texts, tab
// order, the dispatch boundary that keeps exceptions inside, Enter on the focused button
// only, focus on reactivation, the combo box's change event, and the message loop's end.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/application.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/contrast.h"
#include "gui/form.h"
#include "gui/form_definition.h"
#include "gui/label.h"
#include "gui/window_placement.h"
#include "win32/utf16.h"

namespace {

// The form that most tests here work on. Its constructor loads kDefinition, which fills the
// control pointers and binds the handlers; the handlers only count or record, so a test can read
// afterwards what was fired and how often.
class TTestForm : public gui::TForm {
  public:
    // Defined further down, after kDefinition, because the definition's rows name members of this
    // class.
    explicit TTestForm(gui::TComponent* owner);

    gui::TLabel* TwoLines = nullptr;
    gui::TLabel* OneLine = nullptr;
    gui::TButton* Last = nullptr;   // created first, last in tab order
    gui::TButton* First = nullptr;  // first in tab order
    gui::TComboBox* Combo = nullptr;
    gui::TButton* Failing = nullptr;

    void LastClick(gui::TObject*) { ++lastClicks; }
    void FirstClick(gui::TObject*) { ++firstClicks; }
    // Takes the text at the moment of the event, so the tests also see whether the combo box
    // already holds the new text when it reports the change.
    void ComboChange(gui::TObject*) { changes.push_back(Combo->Text()); }
    // Counts before it throws, so a test can tell a handler that ran and failed from one that was
    // not called.
    void FailingClick(gui::TObject*) {
        ++failingStarted;
        throw std::runtime_error("Nie można");
        // A handler that throws skips its remaining steps.
    }

    int lastClicks = 0;
    int firstClicks = 0;
    int failingStarted = 0;
    std::vector<std::string> changes;
    // Points to a flag outside the form, since the form's own members cannot be read once it is
    // gone. Null means that nobody wants to know.
    bool* destroyed = nullptr;

    ~TTestForm() override {
        if (destroyed != nullptr) *destroyed = true;
    }
};

// The rows below keep the address of this font, so it has to live as long as they do. Its yellow
// is the RGB(255, 255, 0) that the high contrast test expects of a label by design.
constexpr gui::FontDefinition kOwnFont{"MS Sans Serif", -11, false, gui::clYellow};
constexpr std::array<std::string_view, 3> kEntries{"alfa", "beta", "gamma"};

// The rows stand in creation order, which differs from the tab order on purpose: Last is created
// before First but has tab order 2 against 0. Failing names no tab order and is not part of the
// expected tab cycle. The labels' 10 by 10 bounds are placeholders, replaced by the size of their
// text.
const std::array<gui::ComponentRow<TTestForm>, 6> kComponents{
    gui::component<&TTestForm::TwoLines>(
        "TwoLines",
        {.control = {.bounds = {8, 8, 10, 10}, .text = "Zażółć\rgęślą jaźń", .font = &kOwnFont}}),
    gui::component<&TTestForm::OneLine>("OneLine", {.control = {.bounds = {200, 8, 10, 10},
                                                                .text = "A&B",
                                                                .font = &kOwnFont,
                                                                .visible = false}}),
    gui::component<&TTestForm::Last>(
        "Last", {.control = {.bounds = {8, 60, 90, 25}, .text = "Ostatni", .tabOrder = 2},
                 .OnClick = &TTestForm::LastClick}),
    gui::component<&TTestForm::First>(
        "First", {.control = {.bounds = {108, 60, 90, 25}, .text = "Pierwszy", .tabOrder = 0},
                  .OnClick = &TTestForm::FirstClick}),
    gui::component<&TTestForm::Combo>(
        "Combo", {.control = {.bounds = {8, 100, 120, 21}, .text = "alfa", .tabOrder = 1},
                  .Items = kEntries,
                  .DropDownCount = 3,
                  .OnChange = &TTestForm::ComboChange}),
    gui::component<&TTestForm::Failing>("Failing",
                                        {.control = {.bounds = {208, 60, 90, 25}, .text = "Błąd"},
                                         .OnClick = &TTestForm::FailingClick}),
};

// The navy here is the RGB(0, 0, 128) expected later behind the labels and as the form's face.
const gui::FormDefinition<TTestForm> kDefinition{
    .form = {.caption = "Okno próbne",
             .borderStyle = gui::bsDialog,
             .position = gui::poScreenCenter,
             .clientWidth = 320,
             .clientHeight = 140,
             .color = gui::clNavy},
    .components = kComponents,
};

// Creates the components but no window yet; windows come with the first call of Handle().
TTestForm::TTestForm(gui::TComponent* owner) : gui::TForm(owner) {
    gui::loadForm(*this, kDefinition);
}

// Handles messages for at least the given time, because effects such as activation and typed keys
// arrive through the queue. The body runs before the time is checked, so even a zero duration
// empties the queue once. The short sleep keeps the wait from using a whole processor.
void pumpMessages(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    MSG message{};
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (std::chrono::steady_clock::now() < end);
}

// Sends one key down and one key up as system input. It goes to whichever window has the keyboard
// focus in the foreground, so the caller must bring the form to the front, set the focus and pump
// messages afterwards.
void pressKey(WORD key) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

std::wstring textOf(HWND hwnd) {
    // Text beyond 255 characters is cut, as the last place holds the terminating zero.
    wchar_t text[256]{};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

RECT rectInClient(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // The rectangle is passed as two points, its upper left and lower right corners, and both are
    // moved from screen to parent coordinates in one call.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Gives each test a new form and collects the messages of the exceptions that reach the
// application's OnException.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // A fatal failure in SetUp skips the test body, but TearDown still runs; form_ is then
        // null, and deleting null does nothing.
        ASSERT_TRUE(display != nullptr && *display != '\0') << "these tests need DISPLAY";
        form_ = new TTestForm(nullptr);
        // The handler holds a pointer to this fixture, while the application object outlives it.
        // TearDown must therefore remove the handler, or a later exception would call into a
        // destroyed fixture.
        gui::Application->OnException = [this](gui::TObject*, const std::exception& e) {
            reported_.push_back(e.what());
        };
    }
    void TearDown() override {
        gui::Application->OnException = nullptr;
        delete form_;
    }

    TTestForm* form_ = nullptr;
    std::vector<std::string> reported_;
};

TEST_F(FormTest, BuildsTheControlsWindowsFromTheDefinitionOnlyWhenAskedFor) {
    // These two checks must come before form_->Handle(): asking a control for its handle does not
    // create a window, asking the form does, along with its controls' windows.
    EXPECT_FALSE(form_->handleAllocated());
    EXPECT_EQ(form_->First->Handle(), nullptr);
    HWND hwnd = form_->Handle();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(textOf(hwnd), L"Okno próbne");
    EXPECT_EQ(textOf(form_->First->Handle()), L"Pierwszy");
    EXPECT_EQ(textOf(form_->Failing->Handle()), L"Błąd");
    EXPECT_EQ(form_->Combo->Text(), "alfa");
    EXPECT_EQ(form_->Combo->Items(), (std::vector<std::string>{"alfa", "beta", "gamma"}));
    EXPECT_EQ(form_->First->Name(), "First");
    EXPECT_EQ(form_->findComponent("Combo"), form_->Combo);
    EXPECT_FALSE(IsWindowVisible(form_->OneLine->Handle()));

    RECT client{};
    GetClientRect(hwnd, &client);
    // The client area, without border and title bar, has the size that the definition names.
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 140);
    const RECT first = rectInClient(form_->First->Handle());
    EXPECT_EQ(first.left, 108);
    EXPECT_EQ(first.top, 60);
    EXPECT_EQ(first.right - first.left, 90);
    EXPECT_EQ(first.bottom - first.top, 25);
    // Loading sets the combo box's text to "alfa", yet ComboChange must not have run.
    EXPECT_TRUE(form_->changes.empty()) << "loading fires no change";
}

TEST_F(FormTest, LabelsSizeThemselvesToTheirTextAndACarriageReturnStartsALine) {
    // Asked for its effect alone: the labels get windows, and so measurable sizes, when the form's
    // window is made.
    form_->Handle();
    const RECT two = rectInClient(form_->TwoLines->Handle());
    const RECT one = rectInClient(form_->OneLine->Handle());
    EXPECT_EQ(two.left, 8);
    EXPECT_EQ(two.top, 8);
    const int lineHeight = one.bottom - one.top;
    ASSERT_GT(lineHeight, 0);
    // OneLine is hidden but still measured, so its height serves as the height of one line; the
    // carriage return in TwoLines must give exactly two of them.
    EXPECT_EQ(two.bottom - two.top, 2 * lineHeight);
    EXPECT_GT(two.right - two.left, one.right - one.left);

    // "&" is an ordinary character: "A&B" is wider than "AB" would be.
    form_->OneLine->setCaption("AB");
    const RECT withoutAmpersand = rectInClient(form_->OneLine->Handle());
    EXPECT_LT(withoutAmpersand.right - withoutAmpersand.left, one.right - one.left);
}

TEST_F(FormTest, TabOrderFollowsTabOrderNotCreationOrder) {
    HWND hwnd = form_->Handle();
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    EXPECT_EQ(first, form_->First->Handle());
    HWND second = GetNextDlgTabItem(hwnd, first, FALSE);
    EXPECT_EQ(second, form_->Combo->Handle());
    HWND third = GetNextDlgTabItem(hwnd, second, FALSE);
    EXPECT_EQ(third, form_->Last->Handle());
    // After the last control the search wraps to the first, which shows that the cycle holds three
    // controls and leaves out Failing.
    EXPECT_EQ(GetNextDlgTabItem(hwnd, third, FALSE), first);
}

TEST_F(FormTest, ShowCentresOnTheScreenAndFocusesTheFirstInTabOrder) {
    form_->show();
    RECT frame{};
    GetWindowRect(form_->Handle(), &frame);
    // Computed from the frame's real size, title bar and borders included, because the outer
    // window is what gets centred and not its client area.
    const gui::Point expected =
        gui::centredPosition({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                             {frame.right - frame.left, frame.bottom - frame.top});
    EXPECT_EQ(frame.left, expected.x);
    EXPECT_EQ(frame.top, expected.y);
    EXPECT_EQ(form_->ActiveControl(), form_->First);
}

TEST_F(FormTest, AnExceptionInAHandlerStopsAtTheBoundaryAndReachesTheReport) {
    HWND hwnd = form_->Handle();
    // Sends what a button sends its parent when clicked: the control's id in the low word,
    // BN_CLICKED in the high word and the button's window in lParam. SendMessageW returns after
    // the handler is done, so the counters can be read at once without pumping.
    const LRESULT result = SendMessageW(
        hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form_->Failing->Handle()), BN_CLICKED),
        reinterpret_cast<LPARAM>(form_->Failing->Handle()));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(form_->failingStarted, 1);
    // One entry means one report, and the text must come through with its accented letter intact.
    EXPECT_EQ(reported_, std::vector<std::string>{"Nie można"});

    // The window goes on working.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form_->First->Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_->First->Handle()));
    EXPECT_EQ(form_->firstClicks, 1);
}

TEST_F(FormTest, EnterClicksTheFocusedButtonAndNothingElse) {
    form_->show();
    // The counts add up over the rows: First makes it 1 and 0, Last 1 and 1, and the combo box
    // must leave both as they were.
    const struct {
        gui::TControl* focus;
        int firstClicks, lastClicks;
    } table[] = {
        {form_->First, 1, 0}, {form_->Last, 1, 1}, {form_->Combo, 1, 1},  // no button clicked
    };
    for (const auto& row : table) {
        SetFocus(row.focus->Handle());
        // What dialog keyboard handling sends for Enter in a window without a default button.
        SendMessageW(form_->Handle(), WM_COMMAND, IDOK, 0);
        EXPECT_EQ(form_->firstClicks, row.firstClicks) << row.focus->Name();
        EXPECT_EQ(form_->lastClicks, row.lastClicks) << row.focus->Name();
    }
    // Escape does nothing either.
    SendMessageW(form_->Handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
}

TEST_F(FormTest, FocusReturnsToItsControlWhenTheFormIsActivatedAgain) {
    form_->show();
    SetFocus(form_->Last->Handle());
    // Any other top-level window would do; it only has to take the activation away from the form.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 100, 100, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    pumpMessages(std::chrono::milliseconds(50));
    // While the other window is active the form has no active control. Without this check the test
    // would also pass if the focus had never left.
    EXPECT_NE(form_->ActiveControl(), form_->Last);
    SetActiveWindow(form_->Handle());
    pumpMessages(std::chrono::milliseconds(50));
    EXPECT_EQ(form_->ActiveControl(), form_->Last);
    DestroyWindow(other);
}

TEST_F(FormTest, TheComboBoxChangesOncePerSelectionWithTheNewTextAndOncePerEdit) {
    form_->show();
    // Typed keys go to the foreground window, so focus within the form is not enough.
    SetForegroundWindow(form_->Handle());
    SetFocus(form_->Combo->Handle());
    pumpMessages(std::chrono::milliseconds(100));
    // Taking the focus must not count as a change, or the exact lists below would be off by one.
    ASSERT_TRUE(form_->changes.empty());

    // Moves the selection from "alfa" to "beta". A single entry shows that the change is neither
    // reported twice nor reported with the old text.
    pressKey(VK_DOWN);
    pumpMessages(std::chrono::milliseconds(300));
    EXPECT_EQ(form_->changes, std::vector<std::string>{"beta"});

    // End puts the caret behind "beta" and drops any selection; otherwise the letter would replace
    // the selected text. No Shift is held, so the key gives a small x.
    pressKey(VK_END);
    pressKey('X');
    pumpMessages(std::chrono::milliseconds(300));
    EXPECT_EQ(form_->changes, (std::vector<std::string>{"beta", "betax"}));

    // Text set by code is no change of the user's.
    form_->Combo->setText("gamma");
    pumpMessages(std::chrono::milliseconds(100));
    EXPECT_EQ(form_->changes.size(), 2u);
    EXPECT_EQ(form_->Combo->Text(), "gamma");
}

TEST_F(FormTest, IsOwnedByTheApplicationsWindowWhichCarriesTheTitleAndTheProgramsIcon) {
    HWND hwnd = form_->Handle();
    HWND application = gui::Application->Handle();
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), application);
    // The window that gets the taskbar button: unowned and no tool window.
    EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(win32::toUtf8(textOf(application)), gui::Application->Title());
    // The icon must be among the test program's own resources. LoadIconW returns a shared icon,
    // the same handle on each load, so comparing handles is enough.
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(application, WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(application, WM_GETICON, ICON_SMALL, 0)), icon);
}

TEST_F(FormTest, ActivatingTheApplicationsWindowActivatesTheFormWithItsFocus) {
    // Shown as the message loop shows it.
    ShowWindow(gui::Application->Handle(), SW_SHOWNOACTIVATE);
    form_->show();
    SetFocus(form_->Last->Handle());
    pumpMessages(std::chrono::milliseconds(50));
    // What a click on the taskbar button does.
    SetActiveWindow(gui::Application->Handle());
    // The activation passes on to the form and the focus to Last, the control focused before, not
    // to the first in tab order.
    pumpMessages(std::chrono::milliseconds(100));
    EXPECT_EQ(GetActiveWindow(), form_->Handle());
    EXPECT_EQ(form_->ActiveControl(), form_->Last);
    // The application's window is shared by the tests in this process, so it is hidden again for
    // those that follow.
    ShowWindow(gui::Application->Handle(), SW_HIDE);
}

// The colours a label asks for when the form paints it: text, background and brush.
struct LabelColours {
    COLORREF text, background, brush;
};

// Plays the part of a label about to be painted: the form puts the text and background colours
// into the device context and returns the brush. Nothing is drawn, so a memory context will do.
// The colours must be read before DeleteDC; the brush stays the form's and is not deleted here.
LabelColours labelColours(HWND form, HWND label) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(label)));
    LOGBRUSH logBrush{};
    GetObjectW(brush, sizeof logBrush, &logBrush);
    const LabelColours colours{GetTextColor(dc), GetBkColor(dc), logBrush.lbColor};
    DeleteDC(dc);
    return colours;
}

COLORREF formFace(gui::TForm& form) {
    LOGBRUSH logBrush{};
    // Reads the colour out of the brush itself, so no pixels of the window are needed.
    GetObjectW(form.backgroundBrush(), sizeof logBrush, &logBrush);
    return logBrush.lbColor;
}

// Holds the answer that askedHighContrast gives, since that function takes no arguments through
// which a test could pass it.
bool highContrastAsked = false;
bool askedHighContrast() {
    return highContrastAsked;
}

// Wine cannot switch high contrast: the layer's question is answered here for a scope.
class ScopedHighContrast {
  public:
    // Installing the test's question returns the one in force before, which the destructor puts
    // back. A copy would put it back a second time, so copying is ruled out.
    ScopedHighContrast() : previous_(gui::setHighContrastQuery(&askedHighContrast)) {}
    ScopedHighContrast(const ScopedHighContrast&) = delete;
    ScopedHighContrast& operator=(const ScopedHighContrast&) = delete;
    ~ScopedHighContrast() { gui::setHighContrastQuery(previous_); }
    // Changes the answer only. A form whose window exists takes up the new colours when it is sent
    // a message such as WM_SETTINGCHANGE.
    void set(bool on) { highContrastAsked = on; }

  private:
    gui::HighContrastQuery previous_;
};

TEST_F(FormTest, UnderHighContrastLabelsAndTheFormTakeTheSystemsColoursAndGiveThemBack) {
    ScopedHighContrast contrast;
    HWND hwnd = form_->Handle();
    HWND label = form_->TwoLines->Handle();
    const LabelColours designed{RGB(255, 255, 0), RGB(0, 0, 128), RGB(0, 0, 128)};
    const LabelColours system{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE),
                              GetSysColor(COLOR_BTNFACE)};
    // If the system's colours matched the design's, the checks below could not tell a switch from
    // no switch.
    ASSERT_NE(system.text, designed.text);
    ASSERT_NE(system.background, designed.background);

    // What the system sends when the user switches it: a settings change, or a change of
    // the system's colours that comes with it.
    for (const UINT message : {WM_SETTINGCHANGE, WM_SYSCOLORCHANGE}) {
        const LabelColours before = labelColours(hwnd, label);
        EXPECT_EQ(before.text, designed.text);
        EXPECT_EQ(before.background, designed.background);
        EXPECT_EQ(before.brush, designed.brush);
        EXPECT_EQ(formFace(*form_), designed.background);

        contrast.set(true);
        SendMessageW(hwnd, message, SPI_SETHIGHCONTRAST, 0);
        const LabelColours on = labelColours(hwnd, label);
        EXPECT_EQ(on.text, system.text) << message;
        EXPECT_EQ(on.background, system.background) << message;
        EXPECT_EQ(on.brush, system.brush) << message;
        EXPECT_EQ(formFace(*form_), system.background) << message;

        contrast.set(false);
        SendMessageW(hwnd, message, SPI_SETHIGHCONTRAST, 0);
        EXPECT_EQ(labelColours(hwnd, label).text, designed.text) << message;
        EXPECT_EQ(formFace(*form_), designed.background) << message;
    }
}

TEST(FormUnderHighContrast, IsDrawnInTheSystemsColoursFromItsFirstPaint) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs DISPLAY";
    ScopedHighContrast contrast;
    // Set before the form exists, and no message about a change is sent afterwards, so the form
    // has to ask for the setting on its own.
    contrast.set(true);
    TTestForm form(nullptr);
    HWND hwnd = form.Handle();
    EXPECT_EQ(labelColours(hwnd, form.TwoLines->Handle()).text, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(formFace(form), GetSysColor(COLOR_BTNFACE));
}

// A form designed at 72 pixels per inch: on the 96 of the tests' screen it is scaled.
class TScaledForm : public gui::TForm {
  public:
    explicit TScaledForm(gui::TComponent* owner);
    gui::TLabel* Caption1 = nullptr;
    gui::TButton* Go = nullptr;
};

// Most of these numbers do not divide evenly when scaled, so repeated scaling or rounding would
// show as moved edges.
const std::array<gui::ComponentRow<TScaledForm>, 2> kScaledComponents{
    gui::component<&TScaledForm::Caption1>(
        "Caption1", {.control = {.bounds = {7, 9, 10, 10}, .text = "Zażółć"}}),
    gui::component<&TScaledForm::Go>(
        "Go", {.control = {.bounds = {13, 31, 77, 23}, .text = "Dalej", .tabOrder = 0}}),
};

const gui::FormDefinition<TScaledForm> kScaledDefinition{
    .form = {.caption = "Skalowane",
             .clientWidth = 150,
             .clientHeight = 70,
             .pixelsPerInch = 72,
             .textHeight = 13},
    .components = kScaledComponents,
};

TScaledForm::TScaledForm(gui::TComponent* owner) : gui::TForm(owner) {
    gui::loadForm(*this, kScaledDefinition);
}

TEST(FormCreatedAgain, HasTheSamePixelBoundsAsTheFirstTimeAndKeepsTheDesign) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs DISPLAY";
    TScaledForm form(nullptr);
    // Taken before the window exists, in the units of the design.
    const gui::Bounds design = form.Go->BoundsRect();
    HWND first = form.Handle();
    // With a scale of one, design and pixel bounds would be equal and the rest would prove
    // nothing.
    ASSERT_FALSE(form.scaling().isIdentity()) << "the form is not scaled on this screen";
    const RECT firstPlace = rectInClient(form.Go->Handle());
    const RECT firstLabel = rectInClient(form.Caption1->Handle());
    EXPECT_EQ(firstPlace.left, form.scaling().apply(design.left));
    // The right edge is scaled as a position, 13 + 77 = 90, rather than as a left edge plus a
    // scaled width. By a factor of 96/72 it would land on 120; scaled a second time, it would
    // wrongly reach 160.
    EXPECT_EQ(firstPlace.right, form.scaling().apply(design.left + design.width));

    // Destroys only the window. The form object and its controls live on, lose their handles and
    // still report the design's bounds, which the next creation scales afresh.
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(form.handleAllocated());
    EXPECT_EQ(form.Go->Handle(), nullptr);
    EXPECT_EQ(form.Go->Left(), design.left);
    EXPECT_EQ(form.Go->Width(), design.width);

    // Asking for the handle makes the window a second time.
    ASSERT_NE(form.Handle(), nullptr);
    const RECT again = rectInClient(form.Go->Handle());
    EXPECT_EQ(again.left, firstPlace.left);
    EXPECT_EQ(again.top, firstPlace.top);
    EXPECT_EQ(again.right, firstPlace.right);
    EXPECT_EQ(again.bottom, firstPlace.bottom);
    const RECT labelAgain = rectInClient(form.Caption1->Handle());
    EXPECT_EQ(labelAgain.left, firstLabel.left);
    EXPECT_EQ(labelAgain.top, firstLabel.top);
    // Its text is measured again, at the same size.
    EXPECT_EQ(labelAgain.right, firstLabel.right);
    EXPECT_EQ(labelAgain.bottom, firstLabel.bottom);
}

// Follows handleUnlessDestroyed through its three situations: a window not yet made is created, a
// living one is returned, and after destruction the answer is null with nothing created. A plain
// Handle() creates the window again and ends the destroyed state.
TEST(FormDestroyed, IsNotMadeAgainByWhatAsksForItsWindowOnlyIfItLives) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs DISPLAY";
    TScaledForm form(nullptr);
    // Never made: made when asked.
    HWND made = form.handleUnlessDestroyed();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(form.handleUnlessDestroyed(), made);
    ASSERT_TRUE(DestroyWindow(made));
    EXPECT_EQ(form.handleUnlessDestroyed(), nullptr);
    EXPECT_FALSE(form.handleAllocated());
    // Made again on purpose, it lives again.
    HWND again = form.Handle();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(form.handleUnlessDestroyed(), again);
}

// What the application's window shows while the message loop runs.
bool applicationVisibleInLoop = false;

// Called by the message loop while Run() is working, which is the only time the state inside the
// loop can be seen. It stops its timer first, so it acts once, and posts the close message so that
// the loop handles it after this function has returned.
void CALLBACK lookThenClose(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    applicationVisibleInLoop = IsWindowVisible(gui::Application->Handle()) != FALSE;
    PostMessageW(gui::Application->MainForm()->Handle(), WM_CLOSE, 0, 0);
}

TEST(ApplicationRun, ShowsTheApplicationsWindowForTheTaskbarWhileTheLoopRuns) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs DISPLAY";
    TTestForm* form = nullptr;
    gui::Application->CreateForm(form);
    // The timer has to be set before Run(), which does not return until the loop ends. Without it
    // nothing would close the form and the test would hang.
    ASSERT_NE(SetTimer(nullptr, 0, 20, &lookThenClose), 0u);
    gui::Application->Run();
    EXPECT_TRUE(applicationVisibleInLoop);
    EXPECT_FALSE(IsWindowVisible(gui::Application->Handle()));
}

TEST(ApplicationRun, EndsWhenTheMainFormClosesAndThenDestroysTheForms) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "this test needs DISPLAY";
    // Lives in the test and not in the form, so it can be read after Run() has destroyed the form.
    bool destroyed = false;
    TTestForm* form = nullptr;
    gui::Application->CreateForm(form);
    ASSERT_EQ(gui::Application->MainForm(), form);
    form->destroyed = &destroyed;
    // Posted before the loop starts, the message waits in the queue and is handled once Run()
    // begins.
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    gui::Application->Run();
    // From here on the form pointer is dangling, so the checks use the flag and the application
    // object only.
    EXPECT_TRUE(gui::Application->Terminated());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(gui::Application->ComponentCount(), 0);
}

}  // namespace
