// The layer's graphic controls on a real form window: their stacking, sizes, the bevel's
// shape, the flat button's focus and mouse rules, and a form with a picture that cannot be
// decoded.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/bevel.h"
#include "gui/button.h"
#include "gui/flat_speed_button.h"
#include "gui/form.h"
#include "gui/form_definition.h"
#include "gui/gif_animator.h"
#include "thanks/banner_image.h"

namespace thankstest {
namespace {

// loadForm sets the component pointers through the member addresses that kComponents names. Until
// then they are null, and the tests dereference them without a check.
class TTestForm : public gui::TForm {
  public:
    using gui::TForm::TForm;

    gui::TRxGIFAnimator* Picture1 = nullptr;
    gui::TFlatSpeedButton* FlatSpeedButton1 = nullptr;
    gui::TFlatSpeedButton* FlatSpeedButton2 = nullptr;
    gui::TBevel* Bevel1 = nullptr;
    gui::TButton* Button1 = nullptr;

    // Only FlatSpeedButton1's row connects a handler to this counter, so a click on another
    // control leaves it unchanged.
    int clicks = 0;
    void FlatSpeedButton1Click(gui::TObject*) { ++clicks; }
};

// The standard button comes first, the graphic controls after it, as on a form where a
// windowed control is placed before the pictures.
const std::array<gui::ComponentRow<TTestForm>, 5> kComponents{
    gui::component<&TTestForm::Button1>(
        "Button1", {.control = {.bounds = {300, 300, 80, 25}, .text = "Button1", .tabOrder = 0}}),
    // AutoSize makes it the picture's size.
    gui::component<&TTestForm::Picture1>(
        "Picture1", {.control = {.bounds = {-1, 0, 10, 10}}, .Image = thanks::bannerImage()}),
    gui::component<&TTestForm::FlatSpeedButton1>(
        "FlatSpeedButton1",
        {.control = {.bounds = {176, 264, 97, 25}, .text = "I ACCEPT", .color = gui::clRed},
         .ParentColor = false,
         .OnClick = &TTestForm::FlatSpeedButton1Click}),
    gui::component<&TTestForm::FlatSpeedButton2>(
        "FlatSpeedButton2",
        {.control = {.bounds = {291, 264, 97, 25}, .text = "Decline", .color = gui::clRed}}),
    gui::component<&TTestForm::Bevel1>("Bevel1", {.control = {.bounds = {-1, 253, 402, 3}}}),
};

// Navy differs from the red that both flat buttons ask for, so a test can tell an inherited face
// colour from a button's own. The picture starts at -1 and is 398 wide, so its right edge lands at
// 397, exactly the client width.
const gui::FormDefinition<TTestForm> kDefinition{
    .form = {.caption = "Graphic controls",
             .borderStyle = gui::bsToolWindow,
             .position = gui::poScreenCenter,
             .clientWidth = 397,
             .clientHeight = 340,
             .color = gui::clNavy},
    .components = kComponents,
};

// Each test gets a newly loaded form, so the click count starts at zero and a test may destroy
// controls without affecting the next one.
class GraphicControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = std::make_unique<TTestForm>(nullptr);
        gui::loadForm(*form_, kDefinition);
        // A fatal failure here makes the framework skip the test body, so the tests can use the
        // handle and the component pointers freely.
        ASSERT_NE(form_->Handle(), nullptr);
    }

    // SendMessageW returns only after the window procedure has handled the message, so the state
    // can be checked on the very next line. The point is in the target's client coordinates and
    // may be negative: -20 is packed as 0xFFEC and reads back as -20 when taken as a signed 16-bit
    // value. The real cursor does not move.
    static void send(HWND hwnd, UINT message, POINT point, WPARAM keys = 0) {
        SendMessageW(hwnd, message, keys, MAKELPARAM(point.x, point.y));
    }

    std::unique_ptr<TTestForm> form_;
};

// The buffer starts zeroed, so a failed call gives an empty string. A name longer than 63
// characters would be cut short.
std::wstring classNameOf(HWND hwnd) {
    wchar_t name[64]{};
    GetClassNameW(hwnd, name, 64);
    return name;
}

TEST_F(GraphicControlsTest, LaterGraphicControlsLieAboveEarlierOnesAndAllUnderStandardControls) {
    std::vector<HWND> fromTop;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the list runs from top
    // to bottom.
    for (HWND child = GetWindow(form_->Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        fromTop.push_back(child);
    }
    // The graphic controls appear in the reverse of their table order, because a later row lies
    // higher. Button1 is on top although its row is first.
    const std::vector<HWND> expected{form_->Button1->Handle(), form_->Bevel1->Handle(),
                                     form_->FlatSpeedButton2->Handle(),
                                     form_->FlatSpeedButton1->Handle(), form_->Picture1->Handle()};
    EXPECT_EQ(fromTop, expected);
    for (HWND graphic : {form_->Bevel1->Handle(), form_->Picture1->Handle()}) {
        // The siblings overlap, and without this style a lower one could paint over those above
        // it.
        EXPECT_TRUE(GetWindowLongPtrW(graphic, GWL_STYLE) & WS_CLIPSIBLINGS);
        EXPECT_FALSE(GetWindowLongPtrW(graphic, GWL_STYLE) & WS_TABSTOP);
    }
    EXPECT_EQ(classNameOf(form_->FlatSpeedButton1->Handle()), L"TFlatSpeedButton");
    EXPECT_EQ(classNameOf(form_->Picture1->Handle()), L"TRxGIFAnimator");
    EXPECT_EQ(classNameOf(form_->Bevel1->Handle()), L"TBevel");
}

TEST_F(GraphicControlsTest, PictureTakesItsPicturesSizeAtItsPosition) {
    RECT rect{};
    GetWindowRect(form_->Picture1->Handle(), &rect);
    // GetWindowRect answers in screen coordinates. A null source window means the screen, and the
    // count of 2 converts the rectangle as its two corner points.
    MapWindowPoints(nullptr, form_->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.top, 0);
    // The row asked for 10 by 10, so these numbers can only come from the image.
    EXPECT_EQ(rect.right - rect.left, 398);
    EXPECT_EQ(rect.bottom - rect.top, 254);
}

TEST_F(GraphicControlsTest, BevelOwnsOnlyItsEdgesSoItsInsideShowsWhatLiesBelow) {
    // GetWindowRgn copies into a region that must already exist, so an empty one is created first
    // and deleted at the end.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // ERROR would mean that the window has no region of its own and covers its whole rectangle.
    ASSERT_NE(GetWindowRgn(form_->Bevel1->Handle(), region), ERROR);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 200, 0));
    EXPECT_TRUE(PtInRegion(region, 0, 1));
    EXPECT_TRUE(PtInRegion(region, 401, 1));
    EXPECT_TRUE(PtInRegion(region, 200, 2));
    // The bevel is 402 by 3, so its columns are 0 to 401 and its rows 0 to 2. With edges one pixel
    // thick, the inside is row 1 from column 1 to column 400; both ends and a point between them
    // are probed.
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    EXPECT_FALSE(PtInRegion(region, 200, 1));
    EXPECT_FALSE(PtInRegion(region, 400, 1));
    DeleteObject(region);
}

TEST_F(GraphicControlsTest, FlatButtonFaceFollowsTheFormUnlessParentColorIsOff) {
    EXPECT_FALSE(form_->FlatSpeedButton1->ParentColor());
    EXPECT_EQ(form_->FlatSpeedButton1->colors().color, gui::clRed);
    // ParentColor stays on by default: the row's colour gives way to the form's.
    EXPECT_TRUE(form_->FlatSpeedButton2->ParentColor());
    EXPECT_EQ(form_->FlatSpeedButton2->colors().color, gui::clNavy);
}

TEST_F(GraphicControlsTest, FlatButtonNeverKeepsTheKeyboardFocus) {
    form_->show();
    HWND button = form_->FlatSpeedButton1->Handle();
    // The focus messages are handled before SetFocus returns, so any passing on of the focus has
    // already happened when GetFocus is asked.
    SetFocus(button);
    EXPECT_NE(GetFocus(), button);
    EXPECT_EQ(GetFocus(), form_->Handle());
    EXPECT_NE(form_->ActiveControl(), form_->FlatSpeedButton1);
}

TEST_F(GraphicControlsTest, FlatButtonClicksOnlyWhenTheLeftPressIsReleasedOverIt) {
    HWND button = form_->FlatSpeedButton1->Handle();
    gui::TFlatSpeedButton& flat = *form_->FlatSpeedButton1;
    // The button is 97 by 25, so (40, 12) lies on it and (-20, 12) lies to the left of it.
    const POINT inside{40, 12};
    const POINT outside{-20, 12};

    send(button, WM_MOUSEMOVE, inside);
    EXPECT_EQ(flat.state(), gui::FlatButtonState::mouseOver);
    send(button, WM_LBUTTONDOWN, inside, MK_LBUTTON);
    EXPECT_EQ(flat.state(), gui::FlatButtonState::pressed);
    // The capture is what lets a real drag keep reporting moves and the release to the button
    // after the pointer has left it.
    EXPECT_EQ(GetCapture(), button);
    send(button, WM_LBUTTONUP, inside);
    EXPECT_EQ(form_->clicks, 1);
    EXPECT_EQ(flat.state(), gui::FlatButtonState::mouseOver);
    EXPECT_NE(GetCapture(), button);

    // Pressed, dragged off and back on, released over it: one click.
    send(button, WM_LBUTTONDOWN, inside, MK_LBUTTON);
    send(button, WM_MOUSEMOVE, outside, MK_LBUTTON);
    // Dragging off only suspends the press: coming back gives pressed again, not mouseOver as a
    // plain move would.
    EXPECT_EQ(flat.state(), gui::FlatButtonState::idle);
    send(button, WM_MOUSEMOVE, inside, MK_LBUTTON);
    EXPECT_EQ(flat.state(), gui::FlatButtonState::pressed);
    send(button, WM_LBUTTONUP, inside);
    EXPECT_EQ(form_->clicks, 2);

    // Released outside: no click.
    send(button, WM_LBUTTONDOWN, inside, MK_LBUTTON);
    send(button, WM_MOUSEMOVE, outside, MK_LBUTTON);
    send(button, WM_LBUTTONUP, outside);
    EXPECT_EQ(form_->clicks, 2);
    EXPECT_EQ(flat.state(), gui::FlatButtonState::idle);

    // Other buttons and keys: nothing.
    send(button, WM_MOUSEMOVE, inside);
    send(button, WM_RBUTTONDOWN, inside, MK_RBUTTON);
    send(button, WM_RBUTTONUP, inside);
    send(button, WM_MBUTTONDOWN, inside, MK_MBUTTON);
    send(button, WM_MBUTTONUP, inside);
    for (WPARAM key : {VK_SPACE, VK_RETURN}) {
        SendMessageW(button, WM_KEYDOWN, key, 0);
        // Sent messages bypass TranslateMessage, which normally produces the character, so it is
        // sent by hand between key down and key up.
        SendMessageW(button, WM_CHAR, key == VK_SPACE ? L' ' : L'\r', 0);
        SendMessageW(button, WM_KEYUP, key, 0);
    }
    EXPECT_EQ(form_->clicks, 2);
    EXPECT_EQ(flat.state(), gui::FlatButtonState::mouseOver);
}

TEST_F(GraphicControlsTest, ASecondPressWithoutReleaseAfterCaptureLossDoesNotClick) {
    HWND button = form_->FlatSpeedButton1->Handle();
    send(button, WM_LBUTTONDOWN, {40, 12}, MK_LBUTTON);
    // Something else takes the mouse (a message box, another window): the press is over.
    SetCapture(form_->Handle());
    // SetCapture has already told the button that it lost the mouse. Letting go here leaves no
    // window holding the capture, and the release that follows must not complete the old press
    // even though it is over the button.
    ReleaseCapture();
    send(button, WM_LBUTTONUP, {40, 12});
    EXPECT_EQ(form_->clicks, 0);
}

TEST_F(GraphicControlsTest, BmClickDoesTheDefaultActionOfAControlThatHasOne) {
    // No mouse message is involved, yet the same OnClick handler must run.
    SendMessageW(form_->FlatSpeedButton1->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(form_->clicks, 1);
    // The bevel has none: the message gets the system's handling and nothing happens.
    EXPECT_FALSE(form_->Bevel1->defaultAction());
    SendMessageW(form_->Bevel1->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(form_->clicks, 1);
}

TEST_F(GraphicControlsTest, AControlsWindowThatTheSystemDestroyedLeavesNoHandleBehind) {
    // Destroyed from outside, as when its parent goes first: the control's one owner lets
    // the handle go, so nothing later uses or destroys a window that no longer exists.
    HWND bevel = form_->Bevel1->Handle();
    // The destruction messages reach the control before DestroyWindow returns, so the handle must
    // already be null on the next line.
    ASSERT_TRUE(DestroyWindow(bevel));
    EXPECT_EQ(form_->Bevel1->Handle(), nullptr);
    // Both setters have to cope with a control that has no window.
    form_->Bevel1->setVisible(false);
    form_->Bevel1->setBounds({0, 0, 5, 5});
    EXPECT_FALSE(IsWindow(bevel));
    // Destroying the form inside the test body makes its cleanup run with one child window already
    // gone.
    form_.reset();
}

TEST(GraphicControlSettingsTest, SettersTakeTheirValuesAndABrokenPictureThrows) {
    gui::TFlatSpeedButton button(nullptr);
    // The colours not named here keep their default values.
    button.setColors(false, {.colorDown = gui::clRed, .colorBorder = gui::clMaroon});
    EXPECT_FALSE(button.ParentColor());
    EXPECT_EQ(button.colors().colorDown, gui::clRed);
    EXPECT_EQ(button.colors().colorBorder, gui::clMaroon);

    gui::TBevel bevel(nullptr);
    EXPECT_EQ(bevel.Style(), gui::bsLowered);
    bevel.setStyle(gui::bsRaised);
    EXPECT_EQ(bevel.Style(), gui::bsRaised);

    gui::TRxGIFAnimator picture(nullptr);
    // The first four bytes are a little-endian length of 6, which matches the six bytes after it.
    // The length is therefore right, and what fails is decoding a GIF that ends after its
    // signature.
    const std::array<std::byte, 10> notAGif{
        std::byte{6},   std::byte{0},   std::byte{0},   std::byte{0},   std::byte{'G'},
        std::byte{'I'}, std::byte{'F'}, std::byte{'8'}, std::byte{'9'}, std::byte{'a'}};
    EXPECT_THROW(picture.setImage(notAGif), std::runtime_error);
    // A refused picture must leave the control able to take a good one.
    picture.setImage(thanks::bannerImage());
    EXPECT_EQ(picture.Width(), 398);
    EXPECT_EQ(picture.Height(), 254);
}

// A form whose picture cannot be decoded is never built.
class TBrokenPictureForm : public gui::TForm {
  public:
    using gui::TForm::TForm;
    gui::TRxGIFAnimator* Picture1 = nullptr;
};

// loadForm must let the decoder's error through. An exception of another type would escape the
// handler and fail the test as well.
TEST(BrokenPictureTest, LoadingTheFormFailsWithTheDecodingError) {
    static const std::array<std::byte, 10> kNotAGif{
        std::byte{6},   std::byte{0},   std::byte{0},   std::byte{0},   std::byte{'G'},
        std::byte{'I'}, std::byte{'F'}, std::byte{'8'}, std::byte{'9'}, std::byte{'a'}};
    static const std::array<gui::ComponentRow<TBrokenPictureForm>, 1> kRows{
        gui::component<&TBrokenPictureForm::Picture1>("Picture1", {.Image = kNotAGif}),
    };
    const gui::FormDefinition<TBrokenPictureForm> definition{.form = {.caption = "Broken"},
                                                             .components = kRows};
    TBrokenPictureForm form(nullptr);
    try {
        gui::loadForm(form, definition);
        FAIL() << "the form was built";
    } catch (const std::runtime_error& error) {
        // Checking the text keeps an unrelated runtime_error from passing for the decoding error.
        EXPECT_NE(std::string(error.what()).find("GIF"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(form.handleAllocated());
}

}  // namespace
}  // namespace thankstest
