/*
 * Pins down how a level text becomes a bank file name. Accepted texts must come back unchanged
 * between "dane" and ".dat", while refused ones must throw EInOutError carrying kInvalidName. Both
 * groups run as value-parameterized suites, and a separate plain test settles the unit in which
 * the length limit is counted.
 */
#include "bank/base/level_file_name.h"

#include <gtest/gtest.h>

#include "bank/base/in_out_error.h"
#include "test_support.h"

namespace bank {
namespace {

struct NameCase {
    std::string label;
    std::string levelText;
    std::string fileName;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase; failures then show the label.
void PrintTo(const NameCase& value, std::ostream* out) {
    *out << value.label;
}

class LevelFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LevelFileName, IsDanePlusTheTextVerbatimPlusDat) {
    EXPECT_EQ(levelFileName(GetParam().levelText), GetParam().fileName);
}

// Nothing is trimmed or normalized: blanks and a leading zero survive, and ".." passes because it
// holds no separator. The longest case sits on the limit: 4 + 251 + 4 = 259 characters.
INSTANTIATE_TEST_SUITE_P(Texts, LevelFileName,
                         ::testing::Values(NameCase{"amount", "100", "dane100.dat"},
                                           NameCase{"topAmount", "1000000", "dane1000000.dat"},
                                           NameCase{"empty", "", "dane.dat"},
                                           NameCase{"letters", "abc", "daneabc.dat"},
                                           NameCase{"blanks", " 500 ", "dane 500 .dat"},
                                           NameCase{"leadingZero", "0100", "dane0100.dat"},
                                           NameCase{"dots", "..", "dane...dat"},
                                           NameCase{"polish", "ąę", "daneąę.dat"},
                                           NameCase{"longest", std::string(251, '9'),
                                                    "dane" + std::string(251, '9') + ".dat"}));

class RefusedLevelText : public ::testing::TestWithParam<test::LabelledText> {};

TEST_P(RefusedLevelText, IsAnInvalidName) {
    try {
        levelFileName(GetParam().text);
        FAIL() << "accepted";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kInvalidName);
        EXPECT_STREQ(error.what(), "I/O error 123");
    }
}

// The literal of innerNul is split so that the 0 after \0 isn't read as part of the octal escape,
// and the length 4 keeps what follows the NUL; without it the text would end at "10". One nine
// more than the longest accepted text gives 260 characters.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedLevelText,
                         ::testing::Values(test::LabelledText{"slash", "a/b"},
                                           test::LabelledText{"absolutePath", "/etc/passwd"},
                                           test::LabelledText{"backslashParent", "..\\100"},
                                           test::LabelledText{"uncPath", "\\\\server\\share\\x"},
                                           test::LabelledText{"drive", "C:100"},
                                           test::LabelledText{"stream", "100:stream"},
                                           test::LabelledText{"trailingColon", "x:"},
                                           test::LabelledText{"innerNul", std::string("10\0"
                                                                                      "0",
                                                                                      4)},
                                           test::LabelledText{"nulAlone", std::string(1, '\0')},
                                           test::LabelledText{"oneTooLong", std::string(252, '9')},
                                           test::LabelledText{"farTooLong",
                                                              std::string(300, 'x')}));

TEST(LevelFileName, CountsCharactersNotBytesAgainstTheLimit) {
    // 251 two-byte characters make a 259-character name of 510 bytes: allowed.
    std::string polish;
    for (int i = 0; i < 251; ++i) {
        polish += "ą";
    }
    EXPECT_EQ(fileNameLength(levelFileName(polish)), 259u);
    // A character outside the basic plane takes two UTF-16 units, as on Windows.
    std::string emoji(250, '1');
    // 4 + 250 + 2 + 4 = 260 units, though only 259 code points: counting code points would let
    // this name through.
    EXPECT_EQ(fileNameLength("dane" + emoji + "\xF0\x9F\x98\x80" + ".dat"), 260u);
    EXPECT_THROW(levelFileName(emoji + "\xF0\x9F\x98\x80"), EInOutError);
}

}  // namespace
}  // namespace bank
