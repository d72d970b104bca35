// The font layer's choice of face, on the system the tests run on (Wine's defaults: neither
// "MS Sans Serif" nor Tahoma, the stand-in Liberation Sans for both).

#include <gtest/gtest.h>

#include <string>

#include "gui/font.h"

namespace {

constexpr wchar_t kPolish[] = L"Przywróć wszystkie ąćęłńśźżĄĆĘŁŃŚŹŻ";

int characterHeight(HFONT font) {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight - metrics.tmInternalLeading;
}

struct Case {
    const char* name;
    gui::FontDefinition definition;
    int numerator;
    int denominator;
    const wchar_t* expectedFace;
    int expectedCharacterHeight;
};

class FontChoice : public ::testing::TestWithParam<Case> {};

TEST_P(FontChoice, TakesAFaceThatIsItselfAndHasEveryLetterAtTheDesignsHeight) {
    const Case& c = GetParam();
    const win32::FontHandle font =
        gui::createFont(c.definition, c.numerator, c.denominator, kPolish);
    ASSERT_TRUE(font);
    const gui::FaceFacts facts = gui::faceFacts(font.get(), kPolish);
    EXPECT_EQ(facts.face, c.expectedFace);
    EXPECT_TRUE(facts.everyCharacter);
    // Within a pixel: the face's ascent and descent are rounded each on its own.
    EXPECT_NEAR(characterHeight(font.get()), c.expectedCharacterHeight, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontChoice,
    ::testing::Values(
        // The system has a face of that name with every letter: it is kept.
        Case{"PresentFaceKept", {"DejaVu Sans", -11}, 1, 1, L"DejaVu Sans", 11},
        // Wine's defaults give a stand-in for the design face and lack Tahoma and Microsoft
        // Sans Serif: the programs' own face, scaled and bold as asked.
        Case{"StandInReplaced", {"MS Sans Serif", -11}, 1, 1, L"DejaVu Sans Condensed", 11},
        Case{"StandInReplacedScaled", {"MS Sans Serif", -11}, 3, 2, L"DejaVu Sans Condensed", 17},
        Case{"BoldStandInReplaced", {"MS Sans Serif", -23, true}, 1, 1, L"DejaVu Sans Condensed",
             23}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FontFacts, TellTheFaceTheSystemGivesAndWhetherItLacksALetter) {
    const win32::FontHandle own = gui::createFont({"DejaVu Sans Condensed", -11});
    const gui::FaceFacts polish = gui::faceFacts(own.get(), kPolish);
    EXPECT_EQ(polish.face, L"DejaVu Sans Condensed");
    EXPECT_TRUE(polish.everyCharacter);
    // Control characters (a label's line break) need no glyph.
    EXPECT_TRUE(gui::faceFacts(own.get(), L"first\rsecond\n").everyCharacter);
    EXPECT_FALSE(gui::faceFacts(own.get(), L"Przywróć 漢字").everyCharacter);
    // A face that the system lacks: the stand-in it gives is named.
    LOGFONTW logFont{};
    logFont.lfHeight = -11;
    lstrcpynW(logFont.lfFaceName, L"No Such Face Anywhere", LF_FACESIZE);
    const win32::FontHandle standIn(CreateFontIndirectW(&logFont));
    EXPECT_NE(gui::faceFacts(standIn.get(), L"").face, L"No Such Face Anywhere");
    EXPECT_FALSE(gui::faceFacts(standIn.get(), L"").face.empty());
}

// The verdict from what the system says: a signal that does not apply to the face is not
// asked, and every one that applies must agree.
TEST(DrawsEveryCharacter, KeepsAFaceOnlyWhenEverySignalThatAppliesAgrees) {
    const struct {
        const char* name;
        gui::FaceSignals signals;
        bool kept;
    } table[] = {
        // A Western bitmap face whose glyph indices came back unmarked (not documented for
        // raster faces): its code page lacks the letters, so it goes.
        {"RasterWesternUnmarkedGlyphs", {.glyphsFound = true, .charsetCovers = false}, false},
        {"RasterEastEuropean", {.glyphsFound = true, .charsetCovers = true}, true},
        {"RasterMarkedMissing", {.glyphsFound = false, .charsetCovers = true}, false},
        // An outline face drawn in the Western set still draws every letter its ranges cover.
        {"OutlineRangesCover",
         {.glyphsFound = true, .outline = true, .rangesCover = true, .charsetCovers = false},
         true},
        {"OutlineRangesShort",
         {.glyphsFound = true, .outline = true, .rangesCover = false, .charsetCovers = true},
         false},
        {"OutlineMarkedMissing",
         {.glyphsFound = false, .outline = true, .rangesCover = true, .charsetCovers = true},
         false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(gui::drawsEveryCharacter(row.signals), row.kept) << row.name;
    }
}

TEST(FontFacts, AnOutlineFaceIsJudgedByItsUnicodeRanges) {
    const win32::FontHandle own = gui::createFont({"DejaVu Sans Condensed", -11});
    const gui::FaceFacts polish = gui::faceFacts(own.get(), kPolish);
    EXPECT_TRUE(polish.signals.outline);
    EXPECT_TRUE(polish.signals.glyphsFound);
    EXPECT_TRUE(polish.signals.rangesCover);
    const gui::FaceFacts chinese = gui::faceFacts(own.get(), L"漢字");
    EXPECT_FALSE(chinese.signals.rangesCover);
    EXPECT_FALSE(chinese.everyCharacter);
    if (GetACP() == 1252) {
        // Given in the Western set, which lacks the Polish letters: kept all the same.
        EXPECT_FALSE(polish.signals.charsetCovers);
        EXPECT_TRUE(polish.everyCharacter);
    }
}

}  // namespace
