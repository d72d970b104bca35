// The Windows-1250 table both ways: for people (show) and without loss (export and import).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "text_formats/windows1250.h"

#include "text_format_cases.h"

namespace text_formats::test {
namespace {

using ::testing::HasSubstr;

// Compares both directions of the Windows-1250 table with each other and with fixed examples.
// utf8FromWindows1250 is meant for display and puts U+FFFD for a byte without a character;
// utf8FromWindows1250Exactly gives such a byte the control character of its own value, so that
// windows1250FromUtf8 can restore it. The encoder stops at the first character it cannot hold and
// says which one and why. A change to the table therefore has to keep decoding and encoding in
// step.
TEST(Windows1250Table, EveryByteDecodesAndEncodesBackToItself) {
    std::set<char32_t> characters;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int value = 0; value < 256; ++value) {
        // Count and character are given separately so that value 0 makes a string of one NUL, not
        // an empty one.
        const std::string byte(1, static_cast<char>(value));
        const std::string utf8 = utf8FromWindows1250Exactly(byte);
        const Windows1250Encoding back = windows1250FromUtf8(utf8);
        EXPECT_EQ(back.failure, Windows1250Encoding::Failure::None) << value;
        EXPECT_EQ(back.bytes, byte) << value;
        characters.insert(windows1250Character(static_cast<std::uint8_t>(value)));
    }
    EXPECT_EQ(characters.size(), 256u);  // no two bytes share a character
}

// There is no label here and no name generator below, so gtest numbers these instances by
// position.
struct CharacterCase {
    std::uint8_t byte;
    char32_t character;
};

class Windows1250CharacterTest : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(Windows1250CharacterTest, MapsTheByteToTheCharacterAndBack) {
    EXPECT_EQ(windows1250Character(GetParam().byte), GetParam().character);
    EXPECT_EQ(windows1250Byte(GetParam().character), GetParam().byte);
}

// Ą at 0xA5 and Ś at 0x8C stand at 0xA1 and 0xA6 in ISO 8859-2, so these entries would catch a
// mix-up of the two encodings.
INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250CharacterTest,
    ::testing::Values(
        CharacterCase{0x00, U'\0'}, CharacterCase{0x41, U'A'}, CharacterCase{0x7F, U'\x7F'},
        CharacterCase{0x80, U'€'}, CharacterCase{0x8C, U'Ś'}, CharacterCase{0x9F, U'ź'},
        CharacterCase{0xA5, U'Ą'}, CharacterCase{0xB9, U'ą'}, CharacterCase{0xA3, U'Ł'},
        CharacterCase{0xBF, U'ż'}, CharacterCase{0xFF, U'˙'},
        // The undefined bytes stand for the C1 control of their own value.
        CharacterCase{0x81, U'\x81'}, CharacterCase{0x83, U'\x83'}, CharacterCase{0x88, U'\x88'},
        CharacterCase{0x90, U'\x90'}, CharacterCase{0x98, U'\x98'}));

TEST(Windows1250Table, DisplayMarksUndefinedBytesButExportKeepsThem) {
    EXPECT_EQ(utf8FromWindows1250("a\x81"), "a\uFFFD");
    // U+0081 takes two bytes in UTF-8, C2 81; the raw byte 81 alone would not be valid.
    EXPECT_EQ(utf8FromWindows1250Exactly("a\x81"), "a\xC2\x81");
}

// characterNumber counts from 1, and 0 means that nothing was refused. For invalid UTF-8 the
// character is 0 too, as none could be decoded.
struct FromUtf8Case {
    std::string label;
    std::string utf8;
    Windows1250Encoding::Failure failure;
    std::size_t characterNumber;
    char32_t character;
};

void PrintTo(const FromUtf8Case& value, std::ostream* out) {
    *out << value.label;
}

class Windows1250EncodingTest : public ::testing::TestWithParam<FromUtf8Case> {};

TEST_P(Windows1250EncodingTest, RefusesAtTheFirstCharacterItCannotHold) {
    const Windows1250Encoding result = windows1250FromUtf8(GetParam().utf8);
    EXPECT_EQ(result.failure, GetParam().failure);
    EXPECT_EQ(result.characterNumber, GetParam().characterNumber);
    EXPECT_EQ(result.character, GetParam().character);
}

// Positions count characters, not bytes: ż takes two bytes, yet the Ж after it is number 2.
// Overlong would decode to "/" and Surrogate to U+D800; neither form is allowed in UTF-8, so both
// are InvalidUtf8 rather than Unmapped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250EncodingTest,
    ::testing::Values(
        FromUtf8Case{"Polish", "Zażółć", Windows1250Encoding::Failure::None, 0, 0},
        FromUtf8Case{"Chinese", "ab中", Windows1250Encoding::Failure::Unmapped, 3, U'中'},
        FromUtf8Case{"CyrillicAfterPolish", "żЖ", Windows1250Encoding::Failure::Unmapped, 2, U'Ж'},
        // U+0080 is no byte of the table: 0x80 is the euro sign.
        FromUtf8Case{"C1NotInTable", "\xC2\x80", Windows1250Encoding::Failure::Unmapped, 1,
                     U'\x80'},
        FromUtf8Case{"Emoji", "\xF0\x9F\x98\x80", Windows1250Encoding::Failure::Unmapped, 1,
                     U'\U0001F600'},
        FromUtf8Case{"Latin1Byte", "caf\xE9", Windows1250Encoding::Failure::InvalidUtf8, 4, 0},
        FromUtf8Case{"CutSequence", "a\xC5", Windows1250Encoding::Failure::InvalidUtf8, 2, 0},
        FromUtf8Case{"Overlong", "\xC0\xAF", Windows1250Encoding::Failure::InvalidUtf8, 1, 0},
        FromUtf8Case{"Surrogate", "\xED\xA0\x80", Windows1250Encoding::Failure::InvalidUtf8, 1, 0}),
    caseLabel<FromUtf8Case>);

struct BytesCase {
    std::string label;
    std::string input;
    std::string expected;
};

void PrintTo(const BytesCase& value, std::ostream* out) {
    *out << value.label;
}

class Windows1250Test : public ::testing::TestWithParam<BytesCase> {};

TEST_P(Windows1250Test, DecodesEachByteToItsCharacter) {
    EXPECT_EQ(utf8FromWindows1250(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250Test,
    ::testing::Values(BytesCase{"Ascii", "Abc 09~", "Abc 09~"},
                      BytesCase{"PolishLower", "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "ąćęłńóśźż"},
                      BytesCase{"PolishUpper", "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", "ĄĆĘŁŃÓŚŹŻ"},
                      BytesCase{"Punctuation", "\x80\x84\x85\x93\x94\x96\x97", "€„…“”–—"},
                      BytesCase{"OtherLetters", "\x8A\x8D\x8E\x9A\x9D\x9E\xDF", "ŠŤŽšťžß"},
                      BytesCase{"UndefinedBytes",
                                "a\x81"
                                "b\x83\x88\x90\x98",
                                "a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD"},
                      BytesCase{"ControlsStayControls", std::string("\0\x1b\x7f", 3),
                                std::string("\0\x1b\x7f", 3)},
                      BytesCase{"Empty", "", ""}),
    caseLabel<BytesCase>);

TEST(Windows1250, EveryDefinedByteBecomesExactlyOneCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string decoded = utf8FromWindows1250(std::string(1, static_cast<char>(byte)));
        // An ASSERT, because the next line reads the first byte.
        ASSERT_FALSE(decoded.empty()) << byte;
        // Where char is signed, a lead byte such as 0xC4 would be negative and pass for ASCII in
        // the comparison below.
        const auto lead = static_cast<unsigned char>(decoded[0]);
        // The lead byte of a UTF-8 sequence tells its length: 0xE2, which begins the euro sign,
        // gives 3. The undefined bytes meet this as well, since U+FFFD is one character of three
        // bytes.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        EXPECT_EQ(decoded.size(), length) << byte;
    }
}

}  // namespace
}  // namespace text_formats::test
