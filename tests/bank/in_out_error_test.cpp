/*
 * Checks how an error code becomes text: the table test compares the message function and the
 * exception built from the same code, so the two cannot drift apart. The later tests check that
 * the exception can be caught as a standard runtime error and that the error box turns each
 * sampled message into a sentence.
 */
#include "bank/base/in_out_error.h"

#include <gtest/gtest.h>

#include "text_formats/error_box_text.h"

namespace bank {
namespace {

struct MessageCase {
    int code;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case is printed as raw bytes.
void PrintTo(const MessageCase& value, std::ostream* out) {
    *out << "code" << value.code;
}

class InOutErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(InOutErrorMessage, IsChosenByTheCode) {
    EXPECT_EQ(inOutErrorMessage(GetParam().code), GetParam().message);
    const EInOutError error(GetParam().code);
    EXPECT_EQ(error.code(), GetParam().code);
    // what() returns a C string, so the texts are compared, not the pointers.
    EXPECT_STREQ(error.what(), GetParam().message);
}

// Codes with no text of their own fall back to "I/O error " and the number, sign included: -7
// gives "I/O error -7".
INSTANTIATE_TEST_SUITE_P(
    Table, InOutErrorMessage,
    ::testing::Values(MessageCase{2, "File not found"}, MessageCase{3, "Invalid filename"},
                      MessageCase{4, "Too many open files"}, MessageCase{5, "File access denied"},
                      MessageCase{100, "Read beyond end of file"}, MessageCase{101, "Disk full"},
                      MessageCase{106, "Invalid numeric input"}, MessageCase{0, "I/O error 0"},
                      MessageCase{1, "I/O error 1"}, MessageCase{6, "I/O error 6"},
                      MessageCase{32, "I/O error 32"}, MessageCase{102, "I/O error 102"},
                      MessageCase{112, "I/O error 112"}, MessageCase{123, "I/O error 123"},
                      MessageCase{-7, "I/O error -7"},
                      MessageCase{io_code::kTooManyRecords, "Too many records: more than 3500"}));

TEST(InOutError, IsTheOneExceptionTypeAndARuntimeError) {
    try {
        throw EInOutError(io_code::kFileNotFound);
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "File not found");
        return;
    }
    FAIL() << "not caught as std::runtime_error";
}

TEST(ErrorBoxMessages, EveryMessageOfTheLayerEndsWithAPeriodInTheBox) {
    // Each message reads as a sentence in the error box, the one of an overfull file too.
    for (const int code : {2, 3, 4, 5, 100, 101, 106, 32, io_code::kTooManyRecords}) {
        const std::string shown = text_formats::errorBoxText(inOutErrorMessage(code));
        EXPECT_EQ(shown.back(), '.') << shown;
        // Exactly one character is added: "Disk full" has 9, the box text 10.
        EXPECT_EQ(shown.size(), inOutErrorMessage(code).size() + 1) << shown;
    }
    EXPECT_EQ(text_formats::errorBoxText(inOutErrorMessage(io_code::kTooManyRecords)),
              "Too many records: more than 3500.");
}

}  // namespace
}  // namespace bank
