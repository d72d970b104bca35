// qbank lint, run as a user would, over a small crafted bank that holds each kind of finding
// once (the texts are Windows-1250 bytes, as the quiz stores them).
#include <nlohmann/json.hpp>

#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Builds one record in a single expression, so a bank can be written as a list of calls. The texts
// are passed on as raw bytes, so letters outside ASCII must be spelled as Windows-1250 escapes.
FixtureRecord question(std::uint16_t status, std::uint32_t number, std::uint8_t available,
                       std::string_view text, const std::array<std::string_view, 4>& answers) {
    FixtureRecord record(status, number, available);
    record.question(text);
    // The array counts from 0 and the record's answers from 1, so answers[0] becomes answer 1, the
    // numbering the findings print.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        record.answer(i + 1, answers[i]);
    }
    return record;
}

// Runs lint over a crafted bank whose exact contents the expected lines, places and counts of
// these tests rest on: a record added, removed or reordered here changes numbers in several tests
// at once.
class LintTest : public QbankTest {
  protected:
    // Level 100: one record of each kind that a single record shows, and a withdrawn copy of
    // its first question. Level 200: the same questions again, folded and punctuated otherwise.
    void writeCraftedBank() {
        // A finding's "#n" is the record's place in this list, from 1, so #3 and #4 both carry
        // number 3 and give the shared-number finding. Six of the seven records have Status 1, and
        // five of those six are available. Some literals are split after an escape because a hex
        // escape takes in any hex digit that follows: "\x9C" next to "ci" would swallow the c.
        writeLevel("100", bankBytes({
                              question(1, 1, 1, "Stolica Polski to:",
                                       {"Krak\xF3w", "Warszawa", "Gda\xF1sk", "Pozna\xF1"}),
                              question(1, 2, 1, "Ile n\xF3g ma paj\xB9k?",
                                       {"sze\x9C\xE6", "osiem", "OSIEM.", "cztery"}),
                              question(1, 3, 0, "Kto napisa\xB3 \x84Lalk\xEA\x94?",
                                       {"Prus", "", "Orzeszkowa", "Reymont"}),
                              question(1, 3, 1, " Ile  dni ma tydzie\xF1?",
                                       {"pi\xEA\xE6", "sze\x9C\xE6", "siedem", "osiem"}),
                              question(2, 5, 1, "Stolica Polski to:",
                                       {"Krak\xF3w", "Warszawa", "Gda\xF1sk", "Pozna\xF1"}),
                              question(1, 6, 1,
                                       "Ile\tko\x9C"
                                       "ci ma cz\xB3owiek?",
                                       {"186", "206", "226", "256"}),
                              question(1, 11, 1, "\xAF\xF3\xB3w to:",
                                       {"gad", "ptak", "ryba",
                                        "p\xB3"
                                        "az"}),
                          }));
        // #1 and #4 differ from their partners in level 100 by letter case and closing
        // punctuation, which still makes duplicates; #2 swaps one answer, which makes it a
        // same-question. #3 is the counterexample: "nog" and "pajak" lack the Polish letters of
        // 100 #2, and no finding is expected, so folding must keep ó apart from o. #4 is not
        // available, which leaves 3 of 4.
        writeLevel(
            "200",
            bankBytes({
                question(1, 7, 1, "STOLICA POLSKI TO?",
                         {"krak\xF3w", "Warszawa", "Gda\xF1sk", "Pozna\xF1"}),
                question(1, 8, 1,
                         "Stolica Polski to:", {"Krak\xF3w", "Warszawa", "Gniezno", "Pozna\xF1"}),
                question(1, 9, 1, "Ile nog ma pajak?", {"sze\x9C\xE6", "osiem", "dwa", "cztery"}),
                question(1, 10, 0, "\xAF\xD3\xA3W TO",
                         {"gad", "ptak", "ryba",
                          "p\xB3"
                          "az"}),
            }));
    }

    // Gives the findings alone, by cutting the fixed nine-line tail off a plain-text report. The
    // output must have that tail, so this does not suit --json.
    static std::vector<std::string> findingLines(const std::string& out) {
        std::vector<std::string> lines = linesOf(out);
        lines.resize(lines.size() - 9);  // the counts of the eight kinds and the last line
        return lines;
    }
};

// Compares the whole list in order, so it also pins the grouping: a finding of level 100 comes
// after those of level 200 when its kind comes later.
TEST_F(LintTest, FindsEachKindOnceInACraftedBankGroupedByKind) {
    writeCraftedBank();
    // Taken before the run and compared at the end, so a file changed, added or removed by lint
    // shows up.
    const auto before = bankSnapshot();

    // With a minimum of 4, level 100 passes with its 5 available questions and level 200 fails
    // with 3, which gives exactly one few-available finding.
    const ProgramRun result = run({"lint", "--min-available", "4"});

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.err, "");
    // The report is UTF-8 although the bank is Windows-1250: the bytes AF D3 A3 of 200 #4 come out
    // as C5 BB, C3 93, C5 81. A control character is printed as an escape, here \x09 for the tab.
    EXPECT_THAT(findingLines(result.out),
                ElementsAreArray({
                    "200 #1 number 7: duplicate: question \"STOLICA POLSKI TO?\", as 100 #1 "
                    "number 1 with the same answers",
                    "200 #4 number 10: duplicate: question \"\xC5\xBB\xC3\x93\xC5\x81W TO\", as "
                    "100 #7 number 11 with the same answers",
                    "200 #2 number 8: same-question: question \"Stolica Polski to:\", as 100 #1 "
                    "number 1 with other answers",
                    "100 #2 number 2: same-answers: answers 2 and 3 \"osiem\"",
                    "100 #3 number 3: empty-text: answer 2 empty",
                    "100 #4 number 3: blanks: question \" Ile  dni ma tydzie\xC5\x84?\" leading, "
                    "doubled",
                    "100 #6 number 6: control-character: question \"Ile\\x09ko\xC5\x9B"
                    "ci ma cz\xC5\x82owiek?\" \\x09",
                    "100 #4 number 3: shared-number: also on 100 #3, question \" Ile  dni ma "
                    "tydzie\xC5\x84?\"",
                    "200: few-available: 3 of 4 available, fewer than 4",
                }));
    const std::vector<std::string> lines = linesOf(result.out);
    // Stops the test on a short report, since the unsigned subtraction below would wrap around.
    ASSERT_GE(lines.size(), 9u);
    std::vector<std::string> counts;
    // Walks the eight lines before the last one.
    for (std::size_t i = lines.size() - 9; i + 1 < lines.size(); ++i) {
        // Keeps the kind, the space and one digit: in "duplicate 2" the space is at 9, so 11
        // characters stay. A count of ten or more would lose its second digit.
        counts.push_back(squeezed(lines[i]).substr(0, squeezed(lines[i]).find(' ', 0) + 2));
    }
    EXPECT_THAT(counts, ElementsAreArray({"duplicate 2", "same-question 1", "same-answers 1",
                                          "empty-text 1", "blanks 1", "control-character 1",
                                          "shared-number 1", "few-available 1"}));
    // The 10 judged are six records of level 100 and four of level 200.
    EXPECT_EQ(lines.back(),
              "9 findings in 2 levels (10 records of Status 1 judged, 13 levels have "
              "no file)");
    EXPECT_EQ(bankSnapshot(), before) << "lint must never write";
}

TEST_F(LintTest, AllRecordsJudgesTheWithdrawnOnesToo) {
    writeCraftedBank();

    // Neither run sets a minimum, so the expected few-available line also pins the default of 10.
    const ProgramRun some = run({"lint", "100"});
    const ProgramRun all = run({"lint", "100", "--all-records"});

    EXPECT_THAT(some.out, Not(HasSubstr("100 #5")));
    EXPECT_THAT(all.out, HasSubstr("100 #5 number 5: duplicate: question \"Stolica Polski to:\", "
                                   "as 100 #1 number 1 with the same answers\n"));
    // The withdrawn question is never asked: it is not counted as available.
    EXPECT_THAT(all.out, HasSubstr("100: few-available: 5 of 6 available, fewer than 10\n"));
    // The withdrawn record raises the judged count from 6 to 7, while the few-available line above
    // still counts out of 6.
    EXPECT_THAT(all.out, HasSubstr("(7 records judged)"));
}

TEST_F(LintTest, OnlyTheLevelsNamedAreComparedWithEachOther) {
    writeCraftedBank();

    // A minimum of 0 silences few-available, as no count is below it; otherwise level 200 would
    // add a second finding.
    const ProgramRun result = run({"lint", "200", "--min-available=0"});

    // Without level 100 the first question of 200 is its first: no duplicate, and the
    // second is the same question as that one.
    EXPECT_EQ(result.exitStatus, 1) << result.out;
    EXPECT_THAT(findingLines(result.out),
                ElementsAreArray({"200 #2 number 8: same-question: question \"Stolica Polski "
                                  "to:\", as 200 #1 number 7 with other answers"}));
    EXPECT_EQ(linesOf(result.out).back(), "1 finding in 1 level (4 records of Status 1 judged)");
}

TEST_F(LintTest, AnIgnoreListSilencesItsFindingsAndCountsThem) {
    writeCraftedBank();
    // Covers the forms a list may take: a comment on its own line or after an entry, CRLF line
    // ends, and * for the number. The * is also what matches few-available, a finding about a
    // level that has no number.
    const std::string list =
        besideBank("quiet.txt",
                   "# reviewed\r\n200:7:duplicate  # asked in both on purpose\r\n"
                   "100:*:blanks\r\n200:*:few-available\r\n100:3:shared-number\r\n");

    const ProgramRun result = run({"lint", "--min-available", "4", "--ignore", list});

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_THAT(result.out, Not(HasSubstr("200 #1 number 7")));
    // The colon matters: the tail still has a line of counts for the kind, where the name has no
    // colon after it.
    EXPECT_THAT(result.out, Not(HasSubstr("blanks:")));
    EXPECT_THAT(result.out, Not(HasSubstr("few-available:")));
    EXPECT_THAT(result.out, Not(HasSubstr("shared-number:")));
    // The entry for number 7 must not silence the other duplicate of the same level.
    EXPECT_THAT(result.out, HasSubstr("200 #4 number 10: duplicate"));
    // Four entries silence one finding each, so 9 becomes 5.
    EXPECT_EQ(linesOf(result.out).back(),
              "5 findings in 2 levels (10 records of Status 1 judged, 4 ignored, 13 levels have no "
              "file)");
}

// One command line that lint must turn down before it reports anything.
struct RefusedCase {
    std::string name;
    std::vector<std::string> arguments;  // after "lint"; ${LIST} is a list beside the bank
    std::string list;
    std::string error;  // a part of standard error
};

// GoogleTest finds this by the argument's type and uses it to print the parameter, so a failure
// shows the case's name.
void PrintTo(const RefusedCase& test, std::ostream* out) {
    *out << test.name;
}

// LintTest already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class LintRefusedTest : public LintTest, public ::testing::WithParamInterface<RefusedCase> {};

// The cases are built before any test runs, when the list does not exist yet, so they hold a
// placeholder that is swapped here for the real path. The list is written for every case, also
// those that never name it.
TEST_P(LintRefusedTest, IsAUsageErrorThatSaysWhy) {
    writeCraftedBank();
    const std::string list = besideBank("list.txt", GetParam().list);
    std::vector<std::string> arguments{"lint"};
    for (const std::string& argument : GetParam().arguments) {
        arguments.push_back(argument == "${LIST}" ? list : argument);
    }

    const ProgramRun result = run(arguments);

    // Status 2 sets a refused command apart from status 1, which means findings or damage.
    EXPECT_EQ(result.exitStatus, 2) << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr(GetParam().error));
}

// BadLine puts a valid line first, so the message must count lines from 1 and name the second.
// LevelTwice keeps the repeated level apart from its first mention, so comparing neighbours alone
// would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LintRefusedTest,
    ::testing::Values(
        RefusedCase{"BadLine",
                    {"--ignore", "${LIST}"},
                    "100:1:duplicate\n100:1\n",
                    "list.txt: line 2: expected LEVEL:NUMBER:KIND"},
        RefusedCase{"UnknownKind", {"--ignore", "${LIST}"}, "100:1:dupe\n", "not 'dupe'"},
        RefusedCase{"MissingList", {"--ignore", "no-such-list.txt"}, "", "no-such-list.txt: "},
        RefusedCase{"LevelTwice", {"100", "200", "100"}, "", "level 100 is named twice"},
        RefusedCase{"NotALevel", {"old/dane100.dat"}, "", "old/dane100.dat"},
        RefusedCase{"NoSuchFolder", {"--dir", "no such folder"}, "", "no such folder"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(LintTest, JsonParsesAndHoldsEveryFindingWithItsPlaces) {
    writeCraftedBank();

    const ProgramRun result = run({"lint", "--json", "--min-available", "4"});

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    const nlohmann::json lint = nlohmann::json::parse(result.out);
    EXPECT_EQ(lint["clean"], false);
    EXPECT_EQ(lint["minAvailable"], 4);
    EXPECT_EQ(lint["levels"].size(), 2u);
    EXPECT_EQ(lint["levels"][0]["file"], "dane100.dat");
    EXPECT_EQ(lint["levels"][0]["records"], 7);
    EXPECT_EQ(lint["levels"][0]["judged"], 6);
    // Guards the fixed indexes below. The findings come in the order of the text report: two
    // duplicates at 0 and 1, control-character at 6, few-available at 8.
    ASSERT_EQ(lint["findings"].size(), 9u);
    const nlohmann::json& duplicate = lint["findings"][0];
    EXPECT_EQ(duplicate["kind"], "duplicate");
    EXPECT_EQ(duplicate["level"], "200");
    EXPECT_EQ(duplicate["place"], 1);
    EXPECT_EQ(duplicate["number"], 7);
    EXPECT_EQ(duplicate["text"], "STOLICA POLSKI TO?");
    EXPECT_EQ(duplicate["other"], nlohmann::json({{"level", "100"}, {"place", 1}, {"number", 1}}));
    const nlohmann::json& control = lint["findings"][6];
    EXPECT_EQ(control["kind"], "control-character");
    // JSON carries the text itself: once parsed, the tab is a real tab, not the \x09 of the plain
    // report.
    EXPECT_EQ(control["text"], "Ile\tko\u015Bci ma cz\u0142owiek?");
    const nlohmann::json& few = lint["findings"][8];
    EXPECT_EQ(few["kind"], "few-available");
    // A finding about a whole level has null for its place and number, not 0.
    EXPECT_EQ(few["place"], nullptr);
    EXPECT_EQ(few["number"], nullptr);
    EXPECT_EQ(lint["counts"]["duplicate"], 2);
    EXPECT_EQ(lint["counts"]["few-available"], 1);
    EXPECT_EQ(lint["ignored"], 0);
}

TEST_F(LintTest, ACleanBankIsExitStatusZero) {
    // One of the two questions is available, exactly the minimum of 1 used below, so this also
    // checks that meeting the minimum is enough. The two share the answers "osiem" and "cztery",
    // which is no finding.
    writeLevel(
        "500",
        bankBytes({question(1, 1, 1, "Ile n\xF3g ma paj\xB9k?",
                            {"sze\x9C\xE6", "osiem", "dziesi\xEA\xE6", "cztery"}),
                   question(1, 2, 0, "Ile n\xF3g ma kura?", {"dwie", "trzy", "cztery", "osiem"})}));

    const ProgramRun result = run({"lint", "--min-available=1"});
    const ProgramRun json = run({"lint", "--min-available=1", "--json"});

    EXPECT_EQ(result.exitStatus, 0) << result.out;
    EXPECT_EQ(linesOf(result.out).back(),
              "no findings in 1 level (2 records of Status 1 judged, 14 levels have no file)");
    EXPECT_EQ(json.exitStatus, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out)["clean"], true);
}

TEST_F(LintTest, ADamagedFileIsJudgedAsFarAsItReadsAndFails) {
    // The three extra bytes after one whole record make a partial last record; the whole one is
    // still read and judged.
    writeLevel("300", bankBytes({question(1, 1, 1, "Pytanie?", {"a", "b", "c", "d"})}, "xyz"));

    const ProgramRun result = run({"lint", "300", "--min-available=0"});

    // The report ends with no findings, so the damage alone causes this status.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.err, HasSubstr("level 300 (dane300.dat): partial last record (3 bytes)"));
    EXPECT_EQ(linesOf(result.out).back(), "no findings in 1 level (1 records of Status 1 judged)");
}

}  // namespace
}  // namespace qbank::test
