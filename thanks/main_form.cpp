// The offer window's form definition: layout in pixels at 96 pixels per inch, components in
// creation order (a later graphic component paints over an earlier one).

#include <array>
#include <cstdint>

#include "thanks/banner_image.h"
#include "thanks/main.h"
#include "thanks/offer_site.h"

namespace {

using gui::clBlack;
using gui::clBtnFace;
using gui::clMaroon;
using gui::clRed;
using gui::clWindowText;

constexpr std::int64_t colour(gui::TColor color) {
    return color;
}

const std::array<gui::Property, 1> kRxGIFAnimator1Properties{{
    {"Image", thanks::bannerImage()},
}};

const std::array<gui::Property, 6> kFlatSpeedButton1Properties{{
    {"ParentColor", false},
    {"ColorFocused", colour(clRed)},
    {"ColorDown", colour(clRed)},
    {"ColorBorder", colour(clMaroon)},
    {"ColorHighLight", colour(clBlack)},
    {"ColorShadow", colour(clBlack)},
}};
constexpr std::array<gui::EventWire<TForm1>, 1> kFlatSpeedButton1Events{{
    {"OnClick", &TForm1::FlatSpeedButton1Click},
}};

const std::array<gui::Property, 5> kFlatSpeedButton2Properties{{
    {"ColorFocused", colour(clBtnFace)},
    {"ColorDown", colour(clBtnFace)},
    {"ColorBorder", colour(clMaroon)},
    {"ColorHighLight", colour(clBlack)},
    {"ColorShadow", colour(clBlack)},
}};
constexpr std::array<gui::EventWire<TForm1>, 1> kFlatSpeedButton2Events{{
    {"OnClick", &TForm1::FlatSpeedButton2Click},
}};

const std::array<gui::Property, 4> kSfAppExec1Properties{{
    {"ApplicationName", std::string_view("zandor.exe")},
    {"Parameters", thanks::kOfferSite},
    {"ShowType", std::int64_t{thanks::sstShowNormal}},
    {"Wait", true},
}};
constexpr std::array<gui::EventWire<TForm1>, 1> kSfAppExec1Events{{
    {"AfterExecute", &TForm1::sfAppExec1AfterExecute},
}};

const std::array<gui::ComponentRow<TForm1>, 5> kComponents{{
    {.create = gui::field<&TForm1::RxGIFAnimator1>,
     .name = "RxGIFAnimator1",
     .control = {.bounds = {-1, 0, 398, 254}},
     .properties = kRxGIFAnimator1Properties},
    {.create = gui::field<&TForm1::FlatSpeedButton1>,
     .name = "FlatSpeedButton1",
     .control = {.bounds = {176, 264, 97, 25}, .text = "I ACCEPT", .color = clRed},
     .properties = kFlatSpeedButton1Properties,
     .events = kFlatSpeedButton1Events},
    {.create = gui::field<&TForm1::FlatSpeedButton2>,
     .name = "FlatSpeedButton2",
     .control = {.bounds = {291, 264, 97, 25}, .text = "Decline"},
     .properties = kFlatSpeedButton2Properties,
     .events = kFlatSpeedButton2Events},
    {.create = gui::field<&TForm1::Bevel1>,
     .name = "Bevel1",
     .control = {.bounds = {-1, 253, 402, 3}}},
    // Not a control: the design position (8, 264) has no meaning at run time.
    {.create = thanks::createLauncher<&TForm1::sfAppExec1>,
     .name = "sfAppExec1",
     .properties = kSfAppExec1Properties,
     .events = kSfAppExec1Events},
}};

}  // namespace

const gui::FormDefinition<TForm1> kForm1Definition{
    .form = {.caption = "SPECIAL EXTRA BONUS! Our Way of Saying Thank You.",
             .borderStyle = gui::bsToolWindow,
             .position = gui::poScreenCenter,
             .left = 234,
             .top = 164,
             .clientWidth = 397,
             .clientHeight = 295,
             .color = clBtnFace,
             .font = {"MS Sans Serif", -11, false, clWindowText},
             .pixelsPerInch = 96,
             .textHeight = 13},
    .components = kComponents,
};
