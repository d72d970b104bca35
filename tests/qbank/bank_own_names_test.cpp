// The bank's own names, which no output may take, in any folder and as Windows reads names.
#include "qbank/levels/bank_own_names.h"

#include <gtest/gtest.h>

#include <string>

namespace qbank {
namespace {

struct NameCase {
    std::string path;
    bool bankOwn = false;
};

class BankOwnNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(BankOwnNameTest, IsKnownWhateverItsFolderCaseAndTrailingDots) {
    EXPECT_EQ(isBankOwnName(GetParam().path), GetParam().bankOwn) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BankOwnNameTest,
    ::testing::Values(
        // Level files, in any folder and case, and as Windows reads trailing dots and blanks.
        NameCase{"dane500.dat", true}, NameCase{"bank/dane100.dat", true},
        NameCase{"C:\\bank\\DANE500.DAT", true}, NameCase{"dane.dat", true},
        NameCase{"dane500.dat.", true}, NameCase{"dane500.dat ", true},
        NameCase{"dane500.dat. .", true}, NameCase{"Dane500.Dat...", true},
        // Temporary files and backups of a rewrite, long and short forms.
        NameCase{"dane500.dat.~qr4242", true}, NameCase{"x/dane500.dat.~qr4242-3", true},
        NameCase{"dane500.dat.~qc4242", true}, NameCase{"dane500.dat.~qc4242-1b", true},
        NameCase{"x/QBANK-COMMIT.JOURNAL", true}, NameCase{"dane500.dat.~qcx", false},
        NameCase{"dane500.dat.~qr4242b", true}, NameCase{"dane500.dat.~qr4242b15bb2", true},
        NameCase{"DANE500.DAT.~QR4242B", true}, NameCase{"dane500.dat.~qr4242b.", true},
        NameCase{"~qr0123abcd.77", true}, NameCase{"out/~qr0123abcd.77-1b", true},
        NameCase{"~QR0123ABCD.77B", true},
        // Everything else is the user's to name.
        NameCase{"level500.csv", false}, NameCase{"dane500.csv", false},
        NameCase{"dane500.dat.csv", false}, NameCase{"dane500.dat.bak", false},
        NameCase{"dane500.dat.~qr", false}, NameCase{"dane500.dat.~qrx", false},
        NameCase{"dane500.dat.~qr12c", false}, NameCase{"dane500.dat/x.csv", false},
        NameCase{"level.csv.~qr12", false}, NameCase{"~qr0123abcg.1", false},
        NameCase{"~qr0123abc.1", false}, NameCase{"~qr0123abcd.", false}, NameCase{"..", false},
        NameCase{"", false}));

}  // namespace
}  // namespace qbank
