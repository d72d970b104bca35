// The restore window's form definition: layout in pixels at 96 pixels per inch.

#include <array>
#include <string_view>

#include "qrestore/przywroc.h"

namespace {

using gui::clNavy;
using gui::clRed;
using gui::clWindowText;
using gui::clYellow;

constexpr gui::FontDefinition kLabel1Font{"MS Sans Serif", -11, false, clYellow};
constexpr gui::FontDefinition kLabel2Font{"MS Sans Serif", -23, true, clRed};

constexpr std::array<std::string_view, 15> kLevels{
    "100",   "200",   "300",   "500",    "1000",   "2000",   "4000",    "8000",
    "16000", "32000", "64000", "125000", "250000", "500000", "1000000",
};

const std::array<gui::Property, 3> kCombStawekProperties{{
    {"Items", std::span<const std::string_view>(kLevels)},
    {"DropDownCount", std::int64_t{15}},
    {"ItemHeight", std::int64_t{13}},
}};

constexpr std::array<gui::EventWire<TForm1>, 1> kBtnPrzywrocEvents{{
    {"OnClick", &TForm1::btnPrzywrocClick},
}};
constexpr std::array<gui::EventWire<TForm1>, 1> kCombStawekEvents{{
    {"OnChange", &TForm1::combStawekChange},
}};
constexpr std::array<gui::EventWire<TForm1>, 1> kButton1Events{{
    {"OnClick", &TForm1::Button1Click},
}};

// A single carriage return separates the two lines.
constexpr std::string_view kLabel1Caption =
    "Aby przywrócić wykorzystane pytania wybierz kwote dla której\r"
    "chcesz to zrobić i naciśnij \"Przywróć\"";

const std::array<gui::ComponentRow<TForm1>, 5> kComponents{{
    {.create = gui::field<&TForm1::Label1>,
     .name = "Label1",
     .control = {.bounds = {32, 16, 291, 26}, .text = kLabel1Caption, .font = &kLabel1Font}},
    {.create = gui::field<&TForm1::Label2>,
     .name = "Label2",
     .control =
         {.bounds = {304, 64, 80, 29}, .text = "Label2", .font = &kLabel2Font, .visible = false}},
    {.create = gui::field<&TForm1::btnPrzywroc>,
     .name = "btnPrzywroc",
     .control = {.bounds = {192, 48, 105, 25}, .text = "Przywróć", .tabOrder = 0},
     .events = kBtnPrzywrocEvents},
    {.create = gui::field<&TForm1::combStawek>,
     .name = "combStawek",
     .control = {.bounds = {32, 48, 145, 21}, .text = "100", .tabOrder = 1},
     .properties = kCombStawekProperties,
     .events = kCombStawekEvents},
    {.create = gui::field<&TForm1::Button1>,
     .name = "Button1",
     .control = {.bounds = {192, 80, 105, 25}, .text = "Przywróć wszystkie", .tabOrder = 2},
     .events = kButton1Events},
}};

}  // namespace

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
