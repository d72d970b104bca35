/*
 * Checks RestoreLevel from the level text down to the bytes left in the folder. A restore keeps
 * the records whose Status is 1, in their order, sets their Available byte to 1 and rewrites the
 * file. Results are compared byte for byte with records built by hand or with restoredBytes. For
 * refused input the tests check the error code and also that the file and the list of folder
 * entries are as before, so that a leftover temporary file would show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bank/base/in_out_error.h"
#include "bank/restore.h"
#include "test_support.h"

namespace bank {
namespace {

using test::ByteVector;
using test::distinctRecord;
using test::restoreCode;

class RestoreLevelTest : public ::testing::Test {
  protected:
    test::TempBankFolder folder_;
};

TEST_F(RestoreLevelTest, CarriesEveryByteButAvailableUnchanged) {
    // Three records whose gaps, tails and bytes beyond each short string's length all differ.
    const std::vector<QuestionRecord> records = {distinctRecord(1, 0, 11), distinctRecord(1, 1, 99),
                                                 distinctRecord(1, 0xFE, 200)};
    const ByteVector before = test::bytesOf(records);
    test::writeBytes(folder_.file("dane100.dat"), before);

    RestoreLevel("100", folder_.path());

    const ByteVector after = test::readBytes(folder_.file("dane100.dat"));
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (after[i] != before[i]) {
            changed.push_back(i);
        }
    }
    // Available is byte 266 of a record. It goes from 0 to 1 in the first record and from 0xFE to
    // 1 in the third, at 560 + 266 = 826. The second record already holds 1, so its byte 546 is
    // not in the list.
    EXPECT_EQ(changed, (std::vector<std::size_t>{266, 280 * 2 + 266}));
    for (std::size_t r = 0; r < records.size(); ++r) {
        EXPECT_EQ(after[280 * r + 266], 1) << "record " << r;
    }
}

TEST_F(RestoreLevelTest, KeepsOnlyStatusOneRecordsInTheirOrder) {
    const std::vector<QuestionRecord> records = {distinctRecord(1, 0, 1), distinctRecord(0, 0, 2),
                                                 distinctRecord(1, 1, 3), distinctRecord(2, 0, 4)};
    test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(records));

    RestoreLevel("500", folder_.path());

    // The expected records are copies of the input with only Available set, so any other changed
    // byte makes the comparison fail; two records of 280 bytes give 560.
    QuestionRecord first = records[0];
    QuestionRecord third = records[2];
    first.setAvailable(1);
    third.setAvailable(1);
    const ByteVector after = test::readBytes(folder_.file("dane500.dat"));
    EXPECT_EQ(after.size(), 560u);
    EXPECT_EQ(after, test::bytesOf({first, third}));
}

TEST_F(RestoreLevelTest, DropsEveryStatusButOneWhateverItsValue) {
    std::vector<QuestionRecord> records;
    // 0x8001 has a low byte of 1 and 0x0100 a high byte of 1, so a test of one byte alone would
    // keep a record that must go. Only the two entries equal to 1 stay.
    for (const std::uint16_t status : std::vector<std::uint16_t>{1, 0x0100, 0xFFFF, 0x8001, 1, 2}) {
        records.push_back(distinctRecord(status, 0, static_cast<std::uint8_t>(records.size())));
    }
    test::writeBytes(folder_.file("dane.dat"), test::bytesOf(records));
    RestoreLevel("", folder_.path());
    EXPECT_EQ(test::readBytes(folder_.file("dane.dat")), test::restoredBytes(records));
    EXPECT_EQ(test::readBytes(folder_.file("dane.dat")).size(), 2u * 280u);
}

TEST_F(RestoreLevelTest, AnEmptyFileStaysEmpty) {
    test::writeBytes(folder_.file("dane200.dat"), {});
    RestoreLevel("200", folder_.path());
    EXPECT_TRUE(test::readBytes(folder_.file("dane200.dat")).empty());
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane200.dat"});
}

TEST_F(RestoreLevelTest, AFullFileOfThirtyFiveHundredRecordsIsRewrittenWhole) {
    // Exactly as many records as there are slots, the largest file that is accepted; all have
    // Status 1, so none is dropped.
    const auto records = test::statusOneRecords(3500);
    test::writeBytes(folder_.file("dane1000.dat"), test::bytesOf(records));
    RestoreLevel("1000", folder_.path());
    EXPECT_EQ(test::readBytes(folder_.file("dane1000.dat")), test::restoredBytes(records));
}

TEST_F(RestoreLevelTest, MoreThanThirtyFiveHundredRecordsAreRefusedBeforeAnythingIsWritten) {
    const ByteVector bytes = test::bytesOf(test::statusOneRecords(3501));
    test::writeBytes(folder_.file("dane1000.dat"), bytes);
    ScopedFileCalls override;
    int reads = 0;
    // Both ways of creating a file add to this counter, so a temporary file would be noticed even
    // if it were removed again before the folder is listed.
    int creates = 0;
    override.calls().read = [&](FileHandle h, void* buffer, std::size_t count, std::size_t& done) {
        ++reads;
        return override.original().read(h, buffer, count, done);
    };
    override.calls().createNew = [&](const std::string& name, FileHandle& h) {
        ++creates;
        return override.original().createNew(name, h);
    };
    override.calls().createAlways = [&](const std::string& name, FileHandle& h) {
        ++creates;
        return override.original().createAlways(name, h);
    };

    try {
        RestoreLevel("1000", folder_.path());
        FAIL() << "a file of 3501 records was accepted";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kTooManyRecords);
        // The message must tell the user the limit, not just that the file was refused.
        EXPECT_NE(std::string(error.what()).find("3500"), std::string::npos) << error.what();
    }
    // One read for each slot and no more: the 3501st record is detected without being read, as
    // there is no slot to hold it.
    EXPECT_EQ(reads, 3500);
    EXPECT_EQ(creates, 0);
    EXPECT_EQ(test::readBytes(folder_.file("dane1000.dat")), bytes);
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane1000.dat"});
}

TEST_F(RestoreLevelTest, AFileGrowingDuringTheReadNeverOverflowsTheSlots) {
    ByteVector bytes = test::bytesOf(test::statusOneRecords(3500));
    test::writeBytes(folder_.file("dane1000.dat"), bytes);
    const QuestionRecord appended = distinctRecord(1, 0, 42);
    ScopedFileCalls override;
    int reads = 0;
    // Another program appends a record just as the last slot is filled.
    override.calls().read = [&](FileHandle h, void* buffer, std::size_t count, std::size_t& done) {
        // The real read comes first, so the record is appended after the last slot has been
        // filled. The file held exactly 3500 records when it was opened, and a check made only at
        // the start would let it through.
        const int code = override.original().read(h, buffer, count, done);
        if (++reads == 3500) {
            // The unnamed stream is destroyed at the end of this statement, which writes out and
            // closes the file, so the 280 bytes are there before the restore goes on.
            std::ofstream(std::filesystem::path(folder_.file("dane1000.dat")),
                          std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char*>(appended.bytes().data()), 280);
        }
        return code;
    };
    try {
        RestoreLevel("1000", folder_.path());
        FAIL() << "accepted";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kTooManyRecords);
    }
    EXPECT_EQ(reads, 3500);
    // The file must still hold the record the other program added; rewriting it from the 3500
    // slots would lose that record.
    bytes.insert(bytes.end(), appended.bytes().begin(), appended.bytes().end());
    EXPECT_EQ(test::readBytes(folder_.file("dane1000.dat")), bytes);
}

class RestorePartialRecord : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RestorePartialRecord, IsRefusedWithOneHundredAndLeavesTheFileAsItWas) {
    test::TempBankFolder folder_;
    ByteVector bytes = test::bytesOf(test::statusOneRecords(3));
    // Three records take 840 bytes, so a parameter of 1 gives 841 bytes, and the last byte cannot
    // be a record.
    for (std::size_t i = 0; i < GetParam(); ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i));
    }
    test::writeBytes(folder_.file("dane300.dat"), bytes);
    EXPECT_EQ(restoreCode("300", folder_.path()), io_code::kReadBeyondEnd);
    // The whole records before the partial one are not restored either; the file is refused as a
    // unit.
    EXPECT_EQ(test::readBytes(folder_.file("dane300.dat")), bytes);
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane300.dat"});
}

INSTANTIATE_TEST_SUITE_P(Remainders, RestorePartialRecord, ::testing::Values(1, 2, 100, 279));

TEST_F(RestoreLevelTest, AMissingFileFailsWithFileNotFoundAndIsNotCreated) {
    try {
        RestoreLevel("abc", folder_.path());
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kFileNotFound);
        EXPECT_STREQ(error.what(), "File not found");
    }
    EXPECT_TRUE(folder_.entries().empty());
}

TEST_F(RestoreLevelTest, ATextThatIsNotANumberNamesItsOwnFile) {
    const auto records = test::statusOneRecords(2);
    test::writeBytes(folder_.file("daneabc.dat"), test::bytesOf(records));
    // The text goes into the file name as it stands, with no conversion to a number.
    RestoreLevel("abc", folder_.path());
    EXPECT_EQ(test::readBytes(folder_.file("daneabc.dat")), test::restoredBytes(records));
}

TEST_F(RestoreLevelTest, AReadOnlyFileFailsWithFileAccessDeniedAndStaysAsItWas) {
    ASSERT_FALSE(test::processIgnoresFilePermissions())
        << "running with rights that ignore file permissions (root): a read-only file "
           "cannot be tested here; run the tests as an unprivileged user";
    const ByteVector bytes = test::bytesOf({distinctRecord(1, 0, 1), distinctRecord(2, 0, 2)});
    test::writeBytes(folder_.file("dane100.dat"), bytes);
    test::makeReadOnly(folder_.file("dane100.dat"));
    try {
        RestoreLevel("100", folder_.path());
        FAIL() << "a read-only file was restored";
    } catch (const EInOutError& error) {
        // On POSIX systems a rename can replace a read-only file, since the folder's permissions
        // decide, so the refusal must come from opening the file and not be left to the replacing
        // step.
        EXPECT_EQ(error.code(), io_code::kAccessDenied);
        EXPECT_STREQ(error.what(), "File access denied");
    }
    EXPECT_EQ(test::readBytes(folder_.file("dane100.dat")), bytes);
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane100.dat"});
}

TEST_F(RestoreLevelTest, AFolderNamedLikeTheFileFailsWithFileAccessDenied) {
    std::filesystem::create_directory(folder_.file("dane100.dat"));
    // Opening a folder for writing gives an error of its own on POSIX systems (EISDIR), yet the
    // caller must see the same code as for a read-only file.
    EXPECT_EQ(restoreCode("100", folder_.path()), io_code::kAccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory(folder_.file("dane100.dat")));
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane100.dat"});
}

class RefusedLevelName : public ::testing::TestWithParam<test::LabelledText> {};

TEST_P(RefusedLevelName, IsAnInvalidNameAndTouchesNoFile) {
    test::TempBankFolder folder_;
    // Files where a separator, a drive or a cut name would lead.
    std::filesystem::create_directory(folder_.file("danesub"));
    const ByteVector bytes = test::bytesOf(test::statusOneRecords(2));
    // With the text "sub/100" the joined name would be danesub/100.dat. As that file exists and is
    // valid, a restore that let the separator through would succeed and change it, instead of
    // merely failing to find a file.
    test::writeBytes(folder_.file("danesub/100.dat"), bytes);
    test::writeBytes(folder_.file("dane100.dat"), bytes);
    const auto entries = folder_.entries();
    ScopedFileCalls override;
    int opens = 0;
    override.calls().openExisting = [&](const std::string& name, FileHandle& h) {
        ++opens;
        return override.original().openExisting(name, h);
    };

    EXPECT_EQ(restoreCode(GetParam().text, folder_.path()), io_code::kInvalidName);
    // The name is judged by its text before anything is opened, so the outcome does not depend on
    // which files exist.
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(folder_.entries(), entries);
    EXPECT_EQ(test::readBytes(folder_.file("danesub/100.dat")), bytes);
    EXPECT_EQ(test::readBytes(folder_.file("dane100.dat")), bytes);
}

// The list has no platform condition, so backslash and colon are refused even where a file system
// allows them in names. The nul case passes its length, 5, because without it the string would end
// at the nul and become the valid level "100". With "dane" and ".dat" around them, 252 digits make
// a name of 260 characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedLevelName,
    ::testing::Values(test::LabelledText{"slash", "sub/100"},
                      test::LabelledText{"backslash", "sub\\100"},
                      test::LabelledText{"absolutePath", "/sub/100"},
                      test::LabelledText{"parent", "../100"}, test::LabelledText{"drive", "C:100"},
                      test::LabelledText{"stream", "100:stream"},
                      test::LabelledText{"nul", std::string("100\0x", 5)},
                      test::LabelledText{"oneTooLong", std::string(252, '1')},
                      test::LabelledText{"farTooLong", "100" + std::string(300, ' ')}));

TEST_F(RestoreLevelTest, RestoringTwiceGivesTheSameFileAsOnce) {
    const std::vector<QuestionRecord> records = {distinctRecord(1, 0, 1), distinctRecord(3, 0, 2),
                                                 distinctRecord(1, 0, 3)};
    test::writeBytes(folder_.file("dane2000.dat"), test::bytesOf(records));
    RestoreLevel("2000", folder_.path());
    const ByteVector once = test::readBytes(folder_.file("dane2000.dat"));
    // The first pass has already dropped the record with Status 3 and set Available to 1, so the
    // second has nothing left to change.
    RestoreLevel("2000", folder_.path());
    EXPECT_EQ(test::readBytes(folder_.file("dane2000.dat")), once);
    EXPECT_EQ(once, test::restoredBytes(records));
}

TEST_F(RestoreLevelTest, LeavesNoTemporaryFileBehind) {
    test::writeBytes(folder_.file("dane100.dat"), test::bytesOf(test::statusOneRecords(5)));
    // A second level's file stands by to show that clearing up after a restore removes no file but
    // its own temporary one.
    test::writeBytes(folder_.file("dane200.dat"), {});
    RestoreLevel("100", folder_.path());
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane100.dat", "dane200.dat"}));
}

}  // namespace
}  // namespace bank
