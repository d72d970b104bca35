// The offer window's form definition: layout in pixels at 96 pixels per inch, components in
// creation order (a later graphic component paints over an earlier one).

#include <array>

#include "thanks/banner_image.h"
#include "thanks/banner_text.h"
#include "thanks/main.h"
#include "thanks/offer_site.h"

namespace {

using gui::clBlack;
using gui::clBtnFace;
using gui::clMaroon;
using gui::clRed;
using gui::clWindowText;

// The order matters where bounds overlap: the banner covers rows 0 to 253 and the bevel starts at
// row 253, so the bevel, created later, paints over the banner's last row. The bevel runs from -1
// to 401, past both sides of the 397-pixel client area, which keeps its ends out of sight. The
// banner's first image is the 96-dpi one and goes to Image, so subspan(1) passes on just the rest.
// With Wait set, AfterExecute comes after the started program has ended, or at once when it could
// not start.
const std::array<gui::ComponentRow<TForm1>, 5> kComponents{
    gui::component<&TForm1::RxGIFAnimator1>(
        "RxGIFAnimator1", {.control = {.bounds = {-1, 0, 398, 254},
                                       .accessibleName = thanks::kBannerName,
                                       .accessibleDescription = thanks::kBannerText},
                           .Image = thanks::bannerImage(),
                           .LargerImages = thanks::bannerImages().subspan(1)}),
    gui::component<&TForm1::FlatSpeedButton1>(
        "FlatSpeedButton1",
        {.control = {.bounds = {176, 264, 97, 25}, .text = "I ACCEPT", .color = clRed},
         .ParentColor = false,
         .ColorFocused = clRed,
         .ColorDown = clRed,
         .ColorBorder = clMaroon,
         .ColorHighLight = clBlack,
         .ColorShadow = clBlack,
         .OnClick = &TForm1::FlatSpeedButton1Click}),
    gui::component<&TForm1::FlatSpeedButton2>(
        "FlatSpeedButton2", {.control = {.bounds = {291, 264, 97, 25}, .text = "Decline"},
                             .ColorFocused = clBtnFace,
                             .ColorDown = clBtnFace,
                             .ColorBorder = clMaroon,
                             .ColorHighLight = clBlack,
                             .ColorShadow = clBlack,
                             .OnClick = &TForm1::FlatSpeedButton2Click}),
    gui::component<&TForm1::Bevel1>("Bevel1", {.control = {.bounds = {-1, 253, 402, 3}}}),
    // Not a control: the design position (8, 264) has no meaning at run time.
    gui::component<&TForm1::sfAppExec1>("sfAppExec1",
                                        {.ApplicationName = "zandor.exe",
                                         .Parameters = thanks::kOfferSite,
                                         .ShowType = thanks::sstShowNormal,
                                         .Wait = true,
                                         .AfterExecute = &TForm1::sfAppExec1AfterExecute}),
};

}  // namespace

// The client size follows from the component table: the banner ends at -1 + 398 = 397, and the
// buttons end at 264 + 25 = 289, leaving 6 pixels below them. Changing one side means changing the
// other. The font's negative height follows the Windows convention of character height in pixels:
// 8 points at 96 per inch are 8 * 96 / 72 = 10.67, rounded to 11.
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
