// The crossing between UTF-8 and UTF-16: valid text both ways unchanged, each ill-formed
// piece of UTF-8 one U+FFFD (none at all from the exact form), unpaired surrogates U+FFFD.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "win32/utf16.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string lenient;  // what toWide gives
    bool valid;              // toWideExact gives the same, else none
};
// GoogleTest finds this overload through the argument's namespace and calls it to show the
// parameter, so a failing case is reported by its name.
void PrintTo(const Utf8Case& value, std::ostream* out) {
    *out << value.name;
}

// Copies unit by unit without decoding, so a surrogate pair stays two units, and unpaired
// surrogates reach toUtf8 as they are.
std::wstring wide(const std::u16string& units) {
    return std::wstring(units.begin(), units.end());
}

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

// The way back through toUtf8 is checked for valid cases only: once a byte has become U+FFFD, the
// original can't be recovered.
TEST_P(Utf8ToUtf16, GivesTheUnitsOrRefusesExactly) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(win32::toWide(c.utf8), wide(c.lenient));
    const std::optional<std::wstring> exact = win32::toWideExact(c.utf8);
    if (c.valid) {
        ASSERT_TRUE(exact.has_value());
        EXPECT_EQ(*exact, wide(c.lenient));
        EXPECT_EQ(win32::toUtf8(*exact), c.utf8);
    } else {
        EXPECT_FALSE(exact.has_value());
    }
}

// "Nul" passes its length of 3, because a string built from a bare pointer would end at the zero.
// The ill-formed cases fix how many U+FFFD appear: E2 82 is a correct beginning cut short by z, so
// both bytes give one, while in E0 80 AF the 80 may not follow E0, so each of the three bytes
// gives its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    ::testing::Values(Utf8Case{"Empty", "", u"", true},
                      Utf8Case{"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
                      Utf8Case{"Polish", "Przywróć ąćęłńóśźż", u"Przywróć ąćęłńóśźż", true},
                      Utf8Case{"ThreeBytes", "\xE2\x82\xAC", u"\u20AC", true},
                      Utf8Case{"SurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600", true},
                      Utf8Case{"Largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
                      Utf8Case{"StrayContinuation", "a\x80z", u"a\uFFFDz", false},
                      Utf8Case{"CutAtTheEnd", "a\xC5", u"a\uFFFD", false},
                      Utf8Case{"CutBeforeAnotherCharacter", "\xE2\x82z", u"\uFFFDz", false},
                      Utf8Case{"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD", false},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
                      Utf8Case{"AboveTheLargest", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
                               false},
                      Utf8Case{"Latin1Byte", "caf\xE9", u"caf\uFFFD", false},
                      Utf8Case{"ByteNeverUsed", "\xFF", u"\uFFFD", false}));

TEST(Utf16ToUtf8, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(win32::toUtf8(wide(u"a\xD800z")), "a\xEF\xBF\xBDz");
    EXPECT_EQ(win32::toUtf8(wide(u"a\xDC00")), "a\xEF\xBF\xBD");
    EXPECT_EQ(win32::toUtf8(wide(u"\xD83D")), "\xEF\xBF\xBD");
    // Both halves of a pair, but low before high: they must not be joined, so two replacements
    // come out.
    EXPECT_EQ(win32::toUtf8(wide(u"\xDE00\xD83D")), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
