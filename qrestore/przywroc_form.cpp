// The restore window's form definition: layout in pixels at 96 pixels per inch.

#include <array>
#include <string_view>

#include "qrestore/przywroc.h"

namespace {

using gui::clNavy;
using gui::clRed;
using gui::clWindowText;
using gui::clYellow;

// By the Windows convention a negative font height measures the characters without their internal
// leading. At 96 pixels per inch, 11 pixels are 11 * 72 / 96 = 8.25, about 8 points. The form's
// own font has the same face and height, so Label1 differs from it only in colour.
constexpr gui::FontDefinition kLabel1Font{"MS Sans Serif", -11, false, clYellow};
// 23 pixels come to 23 * 72 / 96 = 17.25, about 17 points.
constexpr gui::FontDefinition kLabel2Font{"MS Sans Serif", -23, true, clRed};

// The size is spelled out: a sixteenth text would not compile, while a missing one would leave an
// empty entry at the end of the list. DropDownCount below repeats the 15, so change both together.
constexpr std::array<std::string_view, 15> kLevels{
    "100",   "200",   "300",   "500",    "1000",   "2000",   "4000",    "8000",
    "16000", "32000", "64000", "125000", "250000", "500000", "1000000",
};

// A single carriage return separates the two lines.
constexpr std::string_view kLabel1Caption =
    "Aby przywrócić wykorzystane pytania wybierz kwote dla której\r"
    "chcesz to zrobić i naciśnij \"Przywróć\"";

// Each row ties a TForm1 member to its name and starting properties. Focus order comes from the
// tabOrder values 0, 1 and 2, not from the order of the rows. The rows point at the font constants
// above, which therefore need static storage. Label2 starts hidden.
const std::array<gui::ComponentRow<TForm1>, 5> kComponents{
    gui::component<&TForm1::Label1>(
        "Label1",
        {.control = {.bounds = {32, 16, 291, 26}, .text = kLabel1Caption, .font = &kLabel1Font},
         // Named by Label1: the list and the text field inside it, which holds the focus.
         .FocusControl = gui::controlField<&TForm1::combStawek>}),
    gui::component<&TForm1::Label2>("Label2", {.control = {.bounds = {304, 64, 80, 29},
                                                           .text = "Label2",
                                                           .font = &kLabel2Font,
                                                           .visible = false}}),
    gui::component<&TForm1::btnPrzywroc>(
        "btnPrzywroc",
        {.control = {.bounds = {192, 48, 105, 25}, .text = "Przywróć", .tabOrder = 0},
         .OnClick = &TForm1::btnPrzywrocClick}),
    gui::component<&TForm1::combStawek>("combStawek",
                                        {.control = {.bounds = {32, 48, 145, 21},
                                                     .text = "100",
                                                     .tabOrder = 1,
                                                     // Label1 tells what the list is for; said on
                                                     // the list's own object too, for every reader.
                                                     .accessibleName = kLabel1Caption},
                                         .Items = kLevels,
                                         .DropDownCount = 15,
                                         .ItemHeight = 13,
                                         .OnChange = &TForm1::combStawekChange}),
    gui::component<&TForm1::Button1>(
        "Button1",
        {.control = {.bounds = {192, 80, 105, 25}, .text = "Przywróć wszystkie", .tabOrder = 2},
         .OnClick = &TForm1::Button1Click}),
};

}  // namespace

// The extern declaration in przywroc.h gives this const object external linkage; without that
// include it would be private to this file. It stays below kComponents because objects in one file
// are initialised from top to bottom.
const gui::FormDefinition<TForm1> kForm1Definition{
    .form = {.caption = "Przywracanie wykorzystanych pytań",
             .borderStyle = gui::bsDialog,
             .position = gui::poDesktopCenter,
             .left = 284,
             .top = 190,
             .clientWidth = 372,
             .clientHeight = 112,
             .color = clNavy,
             .font = {"MS Sans Serif", -11, false, clWindowText},
             .pixelsPerInch = 96,
             .textHeight = 13},
    .components = kComponents,
};
