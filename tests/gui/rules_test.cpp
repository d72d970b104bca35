// The window layer's pure rules: the error text's final full stop, the title from the
// executable's name, centring, scaling, and the UTF-8/UTF-16 boundary.

#include <gtest/gtest.h>

#include <string>

#include "gui/application.h"
#include "gui/application_title.h"
#include "gui/scaling.h"
#include "gui/window_placement.h"
#include "win32/utf16.h"

namespace {

TEST(TitleFromExecutablePath, IsTheNameUpToTheFirstStopWithTheRestLowerCased) {
    const struct {
        std::wstring path;
        std::wstring title;
    } table[] = {
        {L"C:\\Program Files\\Quiz\\thanks.exe", L"thanks"},
        {L"C:\\Apps\\QRESTORE.EXE", L"Qrestore"},
        {L"C:/mixed/Path/My.Tool.exe", L"My"},
        {L"relative\\ŁÓDŹ.exe", L"Łódź"},
        {L"noextension", L"noextension"},
        {L"X", L"X"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(gui::titleFromExecutablePath(row.path), row.title);
    }
}

TEST(TitleFromExecutablePath, IsTheApplicationsTitleUntilOneIsSet) {
    // This test program is gui_rules_test.exe.
    EXPECT_EQ(gui::Application->Title(), "gui_rules_test");
}

TEST(CentredPosition, HalvesTheFreeSpaceTruncatingAndNeverGoesNegative) {
    const struct {
        gui::Size area, window;
        gui::Point expected;
    } table[] = {
        {{1024, 768}, {378, 137}, {323, 315}},
        {{1024, 768}, {379, 138}, {322, 315}},    // 645 / 2 truncates to 322
        {{3840, 1080}, {400, 300}, {1720, 390}},  // two monitors side by side
        {{800, 600}, {900, 700}, {0, 0}},         // larger than the area
        {{800, 600}, {801, 599}, {0, 0}},         // -1 / 2 truncates toward zero
    };
    for (const auto& row : table) {
        const gui::Point position = gui::centredPosition(row.area, row.window);
        EXPECT_EQ(position.x, row.expected.x);
        EXPECT_EQ(position.y, row.expected.y);
    }
}

TEST(LayoutScaling, ScalesByTheMeasuredTextHeightOnlyAwayFromTheDesignDensity) {
    const struct {
        int screenDpi, measured;
        int length, scaled;
    } table[] = {
        {96, 12, 372, 372},  // design density: nothing scales, whatever the font measures
        {96, 16, 372, 372},  {120, 13, 372, 372},  // the text height came out as designed
        {120, 16, 372, 458},                       // 372 * 16 / 13 = 457.8
        {144, 20, 112, 172},                       // 112 * 20 / 13 = 172.3
        {192, 26, -11, -22},
    };
    for (const auto& row : table) {
        const gui::Scaling scaling = gui::layoutScaling(row.screenDpi, 96, row.measured, 13);
        EXPECT_EQ(scaling.apply(row.length), row.scaled)
            << row.screenDpi << " dpi, text height " << row.measured;
    }
}

TEST(ScaleLength, RoundsToNearestLikeMulDiv) {
    EXPECT_EQ(gui::scaleLength(11, 120, 96), 14);  // 13.75
    EXPECT_EQ(gui::scaleLength(-11, 120, 96), -14);
    EXPECT_EQ(gui::scaleLength(5, 1, 2), 3);  // 2.5 rounds away from zero
    EXPECT_EQ(gui::scaleLength(-5, 1, 2), -3);
    EXPECT_EQ(gui::scaleLength(7, 1, 1), 7);
}

TEST(Utf16, CarriesPolishTextBothWays) {
    const std::string utf8 = "Przywróć wszystkie: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ";
    const std::wstring wide = win32::toWide(utf8);
    EXPECT_EQ(wide, L"Przywróć wszystkie: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(win32::toUtf8(wide), utf8);
    EXPECT_EQ(win32::toWide(""), L"");
    EXPECT_EQ(win32::toUtf8(L""), "");
    EXPECT_EQ(win32::toWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

}  // namespace
