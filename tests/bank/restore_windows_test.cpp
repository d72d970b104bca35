// Windows: names the system refuses, names that are not UTF-8, and a bank file that another
// program (the quiz game) holds open while it is restored.
#include "win32/windows_api.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bank/base/in_out_error.h"
#include "bank/restore.h"
#include "bank/files/temporary_file.h"
#include "test_support.h"

namespace bank {
namespace {

using test::ByteVector;

class RestoreWindowsTest : public ::testing::Test {
  protected:
    test::TempBankFolder folder_;
};

// A handle that another program would hold, closed at the end of the test.
class HeldFile {
  public:
    // The sharing argument says what other openers may do while this handle lives, and the tests
    // choose their case with it. A failed open is stored as INVALID_HANDLE_VALUE, so a test that
    // depends on the hold checks get() first.
    HeldFile(const std::filesystem::path& name, DWORD sharing)
        : handle_(::CreateFileW(name.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    // A HeldFile is a local of the test body, so it is closed before the fixture's folder is
    // removed; an open handle could keep the file from being deleted.
    ~HeldFile() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

class InvalidNameCharacter : public ::testing::TestWithParam<test::LabelledText> {};

// dane100.dat exists so that "*" and "10?" would have a file to match if they were taken as
// patterns. The call is made directly, not through restoreCode, because the message is checked as
// well as the code.
TEST_P(InvalidNameCharacter, IsRefusedByTheSystemWithOneHundredTwentyThree) {
    test::TempBankFolder folder_;
    test::writeBytes(folder_.file("dane100.dat"), test::bytesOf(test::statusOneRecords(1)));
    try {
        RestoreLevel(GetParam().text, folder_.path());
        FAIL() << "accepted";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kInvalidName);
        EXPECT_STREQ(error.what(), "I/O error 123");
    }
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane100.dat"});
}

// The last three texts are broken UTF-8 in different ways: \xFF never occurs in it, \xC4 starts a
// two-byte sequence that does not follow, and \xED\xA0\x80 would decode to the surrogate U+D800.
INSTANTIATE_TEST_SUITE_P(
    Texts, InvalidNameCharacter,
    ::testing::Values(test::LabelledText{"star", "*"}, test::LabelledText{"question", "10?"},
                      test::LabelledText{"angles", "<100>"}, test::LabelledText{"bar", "1|0"},
                      test::LabelledText{"quotes", "\"100\""},
                      test::LabelledText{"control", "\x01"}, test::LabelledText{"notUtf8", "\xFF"},
                      test::LabelledText{"cutUtf8", "\xC4"},
                      test::LabelledText{"loneSurrogate", "\xED\xA0\x80"}));

TEST_F(RestoreWindowsTest, APolishLevelTextNamesTheFileInUnicode) {
    const auto records = test::statusOneRecords(2);
    const std::filesystem::path file = folder_.fsPath() / L"dane\u0105\u0119\u0142.dat";
    test::writeBytes(file, test::bytesOf(records));
    RestoreLevel("\xC4\x85\xC4\x99\xC5\x82", folder_.path());  // "ąęł" in UTF-8
    EXPECT_EQ(test::readBytes(file), test::restoredBytes(records));
}

TEST_F(RestoreWindowsTest, AFileHeldOpenWithoutDeleteSharingIsRewrittenInPlace) {
    // The middle record has status 2 and is dropped, so the file must shrink from three records to
    // two; a rewrite in place that did not cut the end would leave old bytes there.
    const std::vector<QuestionRecord> records = {test::distinctRecord(1, 0, 1),
                                                 test::distinctRecord(2, 0, 2),
                                                 test::distinctRecord(1, 0, 3)};
    test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(records));
    // FILE_SHARE_DELETE is left out, so Windows refuses to rename or replace the file while this
    // handle is open, but others may still open it for writing.
    const HeldFile game(folder_.fsPath() / L"dane500.dat", FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(game.get(), INVALID_HANDLE_VALUE);

    RestoreLevel("500", folder_.path());

    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), test::restoredBytes(records));
    // The game's handle still reaches the bank file, now with the new content: the same
    // file was rewritten, not replaced by another.
    LARGE_INTEGER size{};
    ASSERT_TRUE(::GetFileSizeEx(game.get(), &size));
    // Two records are kept, at 280 bytes each.
    EXPECT_EQ(size.QuadPart, 560);
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

TEST_F(RestoreWindowsTest, AFileHeldOpenWithoutWriteSharingFailsWithThirtyTwo) {
    const ByteVector bytes = test::bytesOf(test::statusOneRecords(2));
    test::writeBytes(folder_.file("dane500.dat"), bytes);
    // With read sharing alone, opening the file for writing is refused too, so a rewrite in place
    // is no way out and the sharing violation has to reach the caller.
    const HeldFile game(folder_.fsPath() / L"dane500.dat", FILE_SHARE_READ);
    ASSERT_NE(game.get(), INVALID_HANDLE_VALUE);
    try {
        RestoreLevel("500", folder_.path());
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), io_code::kSharingViolation);
        EXPECT_STREQ(error.what(), "I/O error 32");
    }
    // The failed restore must leave the old content whole and no temporary file beside it.
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), bytes);
    EXPECT_EQ(folder_.entries(), std::set<std::string>{"dane500.dat"});
}

TEST_F(RestoreWindowsTest, AHardLinkedFileIsRewrittenThroughEveryName) {
    const auto records = test::statusOneRecords(3);
    const std::filesystem::path bank = folder_.fsPath() / L"bank.dat";
    const std::filesystem::path level = folder_.fsPath() / L"dane200.dat";
    test::writeBytes(bank, test::bytesOf(records));
    ASSERT_TRUE(::CreateHardLinkW(level.c_str(), bank.c_str(), nullptr)) << ::GetLastError();

    // Replacing dane200.dat by a new file would separate the two names: bank.dat would keep the
    // old records, and the link count read below would be 1.
    RestoreLevel("200", folder_.path());

    EXPECT_EQ(test::readBytes(bank), test::restoredBytes(records));
    EXPECT_EQ(test::readBytes(level), test::restoredBytes(records));
    // Full sharing is given because this handle only serves to query the file, not to hinder
    // anyone.
    const HeldFile file(level, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    BY_HANDLE_FILE_INFORMATION information{};
    ASSERT_TRUE(::GetFileInformationByHandle(file.get(), &information));
    EXPECT_EQ(information.nNumberOfLinks, 2u) << "the link was kept";
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"bank.dat", "dane200.dat"}));
}

// Every backup name the replace may use is taken: the replace is reported, not worked
// around by a rewrite in place, and the backups stay.
TEST_F(RestoreWindowsTest, RunningOutOfBackupNamesIsReportedAndTheFileStays) {
    const ByteVector bytes = test::bytesOf(test::statusOneRecords(2));
    test::writeBytes(folder_.file("dane500.dat"), bytes);
    // The name is taken from the library's own function with this process's id, since the restore
    // runs in this same process and derives its backup names from it.
    const std::string temporary =
        test::pathOf(temporaryFileName(folder_.file("dane500.dat"), currentProcessId(), 0))
            .filename()
            .string();
    std::set<std::string> expected{"dane500.dat"};
    // The first backup name ends in a bare "b" and the others add the attempt, so the sixteen
    // names run from "b" through "b1" to "b15". One name left free would let the replace go
    // through.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string backup =
            temporary + "b" + (attempt > 0 ? std::to_string(attempt) : std::string());
        test::writeBytes(folder_.file(backup), {1});
        expected.insert(backup);
    }
    EXPECT_EQ(test::restoreCode("500", folder_.path()), io_code::kNoFreeName);
    EXPECT_EQ(test::readBytes(folder_.file("dane500.dat")), bytes);
    // The set holds the level file and the sixteen backups and nothing else, so the writer's own
    // temporary file must be gone as well.
    EXPECT_EQ(folder_.entries(), expected);
}

// A writer's temporary file cannot be deleted while its handle lives (no delete sharing), and
// another process's clean-up (here: a restore) leaves it alone.
TEST_F(RestoreWindowsTest, AWritersTemporaryFileCannotBeDeletedWhileItLives) {
    test::writeBytes(folder_.file("dane500.dat"), test::bytesOf(test::statusOneRecords(2)));
    const std::string name = folder_.file("dane500.dat.~qr1");
    FileHandle writer{};
    // createNew returns 0 on success and puts the open handle in writer. That handle stays open
    // during the restore below, as that of a writer still at work would.
    ASSERT_EQ(platformFileCalls().createNew(name, writer), 0);
    EXPECT_FALSE(::DeleteFileW(test::pathOf(name).c_str()));
    // The leftover that cannot be removed must not make the restore itself fail.
    EXPECT_EQ(test::restoreCode("500", folder_.path()), 0);
    EXPECT_EQ(folder_.entries(), (std::set<std::string>{"dane500.dat", "dane500.dat.~qr1"}));
    // This must come before the fixture goes: the folder's destructor ignores errors, so a file
    // still held open would stay behind unnoticed.
    platformFileCalls().close(writer);
}

}  // namespace
}  // namespace bank
