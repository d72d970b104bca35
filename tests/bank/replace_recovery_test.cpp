// A replace that moved the old file away and could not move the new one in: every step is
// checked, and the level's name ends with a complete file, or the error names where it is.
#include "bank/files/replace_recovery.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bank/base/in_out_error.h"

namespace bank {
namespace {

constexpr int kHalfDone = 1177;

// Names and their contents, with moves that fail into a chosen name.
struct FakeFolder {
    std::map<std::string, std::string> files;
    std::set<std::string> refusedTargets;
    std::vector<std::string> steps;

    int move(const std::string& from, const std::string& to) {
        steps.push_back("move " + from + " > " + to);
        if (refusedTargets.count(from + ">" + to) != 0) {
            return 5;
        }
        if (files.count(from) == 0) {
            return io_code::kFileNotFound;
        }
        if (files.count(to) != 0) {
            return io_code::kAlreadyExists;
        }
        files[to] = files[from];
        files.erase(from);
        return 0;
    }
    int remove(const std::string& name) {
        steps.push_back("remove " + name);
        return files.erase(name) == 1 ? 0 : 2;
    }
};

class HalfDoneReplace : public ::testing::Test {
  protected:
    // Where ReplaceFileW left things: the old file under the backup name, the new one under
    // its temporary name, nothing under the level's.
    FakeFolder folder_{{{"dane500.dat.~qr7b", "old"}, {"dane500.dat.~qr7", "new"}}, {}, {}};

    int recover() {
        return recoverHalfDoneReplace(
            kHalfDone, "dane500.dat.~qr7", "dane500.dat", "dane500.dat.~qr7b",
            [this](const std::string& from, const std::string& to) {
                return folder_.move(from, to);
            },
            [this](const std::string& name) { return folder_.remove(name); });
    }
};

TEST_F(HalfDoneReplace, PutsTheOldFileBackAndReportsTheFailure) {
    EXPECT_EQ(recover(), kHalfDone);
    EXPECT_EQ(folder_.files, (std::map<std::string, std::string>{{"dane500.dat", "old"},
                                                                 {"dane500.dat.~qr7", "new"}}));
}

TEST_F(HalfDoneReplace, WhenTheOldFileCannotGoBackTheNewOneTakesTheName) {
    folder_.refusedTargets.insert("dane500.dat.~qr7b>dane500.dat");
    EXPECT_EQ(recover(), 0);
    EXPECT_EQ(folder_.files, (std::map<std::string, std::string>{{"dane500.dat", "new"}}));
    EXPECT_EQ(folder_.steps, (std::vector<std::string>{"move dane500.dat.~qr7b > dane500.dat",
                                                       "move dane500.dat.~qr7 > dane500.dat",
                                                       "remove dane500.dat.~qr7b"}));
}

TEST_F(HalfDoneReplace, WhenNeitherCanTakeTheNameTheErrorNamesTheFileThatHoldsTheQuestions) {
    folder_.refusedTargets.insert("dane500.dat.~qr7b>dane500.dat");
    folder_.refusedTargets.insert("dane500.dat.~qr7>dane500.dat");
    try {
        recover();
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), kHalfDone);
        EXPECT_STREQ(error.what(),
                     "dane500.dat could not be put back; its questions are kept in "
                     "dane500.dat.~qr7b");
    }
    EXPECT_EQ(folder_.files.at("dane500.dat.~qr7b"), "old") << "the named file is kept";
    EXPECT_EQ(folder_.steps.size(), 2u) << "nothing is removed";
}

// Another process's clean-up put the backup back while this replace was between its moves:
// the old content is under the level's name again, and no file is named as keeping it.
TEST_F(HalfDoneReplace, ABackupThatAnotherProcessPutBackIsNotReportedAsKept) {
    folder_.files = {{"dane500.dat", "old"}, {"dane500.dat.~qr7", "new"}};
    EXPECT_EQ(recover(), kHalfDone);
    EXPECT_EQ(folder_.files, (std::map<std::string, std::string>{{"dane500.dat", "old"},
                                                                 {"dane500.dat.~qr7", "new"}}));
}

}  // namespace
}  // namespace bank
