// The flat button's look in each state, with the offer window's two colour sets.

#include <gtest/gtest.h>

#include "gui/flat_button_look.h"

namespace gui {
namespace {

// The three face colours are equal, so the face stays red in each state and only the frame and the
// caption shift tell the states apart. Highlight and shadow are equal too, so this set cannot show
// which of them lies on top; that is left to the cases with kDistinct.
constexpr FlatButtonColors kAccept{.color = clRed,
                                   .colorFocused = clRed,
                                   .colorDown = clRed,
                                   .colorBorder = clMaroon,
                                   .colorHighLight = clBlack,
                                   .colorShadow = clBlack};
// Distinct colours everywhere, so that a swapped role shows.
constexpr FlatButtonColors kDistinct{.color = 0x000001,
                                     .colorFocused = 0x000002,
                                     .colorDown = 0x000003,
                                     .colorBorder = 0x000004,
                                     .colorHighLight = 0x000005,
                                     .colorShadow = 0x000006};

// One row of the table: the colour set and state go into flatButtonLook, and the result is
// compared field by field with the expected look.
struct LookCase {
    const char* name;
    FlatButtonColors colors;
    FlatButtonState state;
    // Filled by position in the rows below: top-left frame, bottom-right frame, face, caption
    // shift.
    FlatButtonLook expected;
};

class FlatButtonLookTest : public ::testing::TestWithParam<LookCase> {};

// The four fields are checked with EXPECT, so one run reports each field that differs and not just
// the first.
TEST_P(FlatButtonLookTest, FrameFaceAndCaptionShift) {
    const FlatButtonLook look = flatButtonLook(GetParam().colors, GetParam().state);
    EXPECT_EQ(look.topLeftFrame, GetParam().expected.topLeftFrame);
    EXPECT_EQ(look.bottomRightFrame, GetParam().expected.bottomRightFrame);
    EXPECT_EQ(look.face, GetParam().expected.face);
    EXPECT_EQ(look.captionShift, GetParam().expected.captionShift);
}

// Traced for kDistinct: under the mouse the upper left edge is 5 (highlight) and the lower right 6
// (shadow), which looks raised. Pressed swaps them to 6 and 5, takes face 3 and shifts the caption
// by 1, which looks sunken. Idle uses border colour 4 for both edges.
INSTANTIATE_TEST_SUITE_P(, FlatButtonLookTest,
                         ::testing::Values(LookCase{"IdleIsBorderAllRoundOnColor",
                                                    kDistinct,
                                                    FlatButtonState::idle,
                                                    {0x000004, 0x000004, 0x000001, 0}},
                                           LookCase{"OverIsHighlightAboveShadowOnFocused",
                                                    kDistinct,
                                                    FlatButtonState::mouseOver,
                                                    {0x000005, 0x000006, 0x000002, 0}},
                                           LookCase{"PressedIsShadowAboveHighlightOnDownShifted",
                                                    kDistinct,
                                                    FlatButtonState::pressed,
                                                    {0x000006, 0x000005, 0x000003, 1}},
                                           LookCase{"AcceptIdleIsRedInMaroon",
                                                    kAccept,
                                                    FlatButtonState::idle,
                                                    {clMaroon, clMaroon, clRed, 0}},
                                           LookCase{"AcceptOverIsRedInBlack",
                                                    kAccept,
                                                    FlatButtonState::mouseOver,
                                                    {clBlack, clBlack, clRed, 0}},
                                           LookCase{"AcceptPressedIsRedInBlack",
                                                    kAccept,
                                                    FlatButtonState::pressed,
                                                    {clBlack, clBlack, clRed, 1}}),
                         [](const ::testing::TestParamInfo<LookCase>& param) {
                             // GoogleTest makes this part of the test's name, so a row's name must
                             // be unique and hold only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

// The inputs are the two facts the state is derived from; no earlier state is passed in.
struct StateCase {
    bool pointerOver;
    bool leftButtonHeld;
    FlatButtonState expected;
};

TEST(FlatButtonStateTest, PressedOnlyWhileHeldOverTheButton) {
    // Two booleans give four combinations, and the four are listed. A held button counts only
    // together with the pointer being over it.
    const StateCase cases[] = {
        {false, false, FlatButtonState::idle},
        {true, false, FlatButtonState::mouseOver},
        {true, true, FlatButtonState::pressed},
        {false, true, FlatButtonState::idle},  // dragged off while held
    };
    for (const StateCase& c : cases) {
        EXPECT_EQ(flatButtonState(c.pointerOver, c.leftButtonHeld), c.expected)
            << "over " << c.pointerOver << ", held " << c.leftButtonHeld;
    }
}

// Under high contrast each face goes with the text colour of its own pair, so the caption is
// readable in every scheme: the button's pair at rest, the highlight's under the mouse and
// pressed; the frame is the button's text colour, which stands out on both faces.
TEST(FlatButtonHighContrastTest, EachFaceTakesTheCaptionColourOfItsOwnPair) {
    // The caption colour stands beside the look because it comes from a function of its own,
    // flatButtonCaptionColor; the look carries only the caption's shift.
    const struct {
        FlatButtonState state;
        FlatButtonLook look;
        TColor caption;
    } table[] = {
        {FlatButtonState::idle, {clBtnText, clBtnText, clBtnFace, 0}, clBtnText},
        {FlatButtonState::mouseOver, {clBtnText, clBtnText, clHighlight, 0}, clHighlightText},
        {FlatButtonState::pressed, {clBtnText, clBtnText, clHighlight, 1}, clHighlightText},
    };
    for (const auto& row : table) {
        // The high contrast colours go through the same flatButtonLook as a design's colours. Both
        // edges are expected in clBtnText for each state, so border, highlight and shadow must
        // agree in that set.
        const FlatButtonLook look = flatButtonLook(kHighContrastFlatButton, row.state);
        // The number goes into the failure messages to tell which row of the table failed.
        const int state = static_cast<int>(row.state);
        EXPECT_EQ(look.topLeftFrame, row.look.topLeftFrame) << state;
        EXPECT_EQ(look.bottomRightFrame, row.look.bottomRightFrame) << state;
        EXPECT_EQ(look.face, row.look.face) << state;
        EXPECT_EQ(look.captionShift, row.look.captionShift) << state;
        // Yellow occurs nowhere in the table, so getting it back under high contrast would show
        // that the design's colour was not replaced.
        EXPECT_EQ(flatButtonCaptionColor(clYellow, row.state, true), row.caption) << state;
        // Without high contrast the design's caption colour stays in every state.
        EXPECT_EQ(flatButtonCaptionColor(clYellow, row.state, false), clYellow) << state;
    }
}

}  // namespace
}  // namespace gui
