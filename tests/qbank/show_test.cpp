// qbank show, run as a user would.
#include <nlohmann/json.hpp>

#include "export_samples.h"
#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// These are the UTF-8 forms expected back for kPolishQuestion and kPolishAnswer, which the
// decoding test puts into the bank. If either sample changes, its partner here must change with
// it.
constexpr std::string_view kPolishQuestionUtf8 = "Pytanie źdźbło żółć";
constexpr std::string_view kPolishAnswerUtf8 = "ŚĄśą Łódź";

class ShowTest : public QbankTest {};

// FixtureRecord takes status, number and available in that order, while show prints the number
// first: (7, 70000, 1) comes out as "Number 70000  Status 7  Available 1". The number 70000 does
// not fit in 16 bits, so a reader that took too few bytes would fail here.
TEST_F(ShowTest, ShowsEveryQuestionWithItsFields) {
    writeLevel("500", bankBytes({FixtureRecord(1, 41, 0)
                                     .question("What is 2+2?")
                                     .answer(1, "3")
                                     .answer(2, "4")
                                     .answer(3, "5")
                                     .answer(4, "22"),
                                 FixtureRecord(7, 70000, 1).question("Second")}));

    const ProgramRun result = run({"show", "500"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // ElementsAre fixes the count and the order of the lines as well as their text: one summary,
    // then six lines for each of the two records, 13 in all. The second record has no answers, yet
    // its four labels are still printed, with no space after the colon.
    EXPECT_THAT(
        linesOf(result.out),
        ElementsAre("dane500.dat: 2 records, 2 shown", "#1  Number 41  Status 1  Available 0",
                    "    Q: What is 2+2?", "    1: 3", "    2: 4", "    3: 5", "    4: 22",
                    "#2  Number 70000  Status 7  Available 1", "    Q: Second",
                    "    1:", "    2:", "    3:", "    4:"));
    EXPECT_EQ(result.err, "");
}

// What a crash left can be looked at before a person settles it: a backup by its name, or by a
// path; a level text still names the level.
TEST_F(ShowTest, ShowsABackupOrATemporaryFileByItsName) {
    // The two names differ by the final b alone, so the files get different record counts, 2 and
    // 1. The count in the summary line then tells which of them was really read, and the single
    // record also tries the singular "1 record".
    writeBytes(folder_.bank() / "dane500.dat.~qr4242b", bankBytes(plainRecords(2)));
    writeBytes(folder_.bank() / "dane500.dat.~qr4242", bankBytes(plainRecords(1)));
    const std::pair<std::vector<std::string>, std::string> table[] = {
        {{"show", "dane500.dat.~qr4242b"}, "dane500.dat.~qr4242b: 2 records, 2 shown\n"},
        {{"show", "./dane500.dat.~qr4242b"}, "./dane500.dat.~qr4242b: 2 records, 2 shown\n"},
        {{"show", "dane500.dat.~qr4242"}, "dane500.dat.~qr4242: 1 record, 1 shown\n"},
    };
    for (const auto& [arguments, firstLine] : table) {
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << arguments[1] << ": " << result.err;
        // The first line is compared with its line feed, so extra text after "shown" would fail.
        // When the output holds no line feed, find gives npos, npos + 1 wraps to 0, and the empty
        // string that results fails the comparison instead of throwing.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), firstLine);
    }
}

// Answer 4 uses bytes from 0x80 to 0x9F, where Windows-1250 has printable signs and ISO 8859-2 has
// control codes: 0x80 is €, 0x84 is „, 0x93 is “ and 0x85 is …. The Polish letters alone would not
// try this range.
TEST_F(ShowTest, DecodesPolishTextFromWindows1250) {
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0)
                                     .question(kPolishQuestion)
                                     .answer(1, kPolishAnswer)
                                     .answer(4, "\x80 \x84\x93\x85")}));

    const ProgramRun text = run({"show", "100"});
    const ProgramRun json = run({"show", "100", "--json"});

    EXPECT_EQ(text.exitStatus, 0) << text.err;
    const std::vector<std::string> lines = linesOf(text.out);
    // One record gives a summary, a heading, the question and four answers, so the question is at
    // index 2 and answer n at index n + 2. This has to be an ASSERT, because the lines below index
    // up to 6 and a shorter output would be read past its end.
    ASSERT_EQ(lines.size(), 7u) << text.out;
    EXPECT_EQ(lines[2], "    Q: " + std::string(kPolishQuestionUtf8));
    EXPECT_EQ(lines[3], "    1: " + std::string(kPolishAnswerUtf8));
    EXPECT_EQ(lines[6], "    4: € „“…");
    const nlohmann::json shown = nlohmann::json::parse(json.out);
    EXPECT_EQ(shown["questions"][0]["question"], kPolishQuestionUtf8);
    EXPECT_EQ(shown["questions"][0]["answers"],
              nlohmann::json({kPolishAnswerUtf8, "", "", "€ „“…"}));
}

TEST_F(ShowTest, NeverShowsBytesBeyondALength) {
    // Every byte of a field beyond its length holds the marker, as do the gaps and the tail.
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0).question("Q").answer(2, "two"),
                                 FixtureRecord(0, 2, 1)}));

    // The first list names its type so that the compiler can deduce the element type of the outer
    // braces; the second is then converted to it. Both output forms are tried because each writes
    // the texts in its own way.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"show", "100"}, {"show", "100", "--json"}}) {
        const ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        // Two short pieces are searched for, so a leak of a few bytes that holds just one of them
        // is still found.
        EXPECT_THAT(result.out, Not(HasSubstr("HID"))) << arguments.back();
        EXPECT_THAT(result.out, Not(HasSubstr("DEN"))) << arguments.back();
    }
}

TEST_F(ShowTest, ALengthAboveTheCapacityIsCutAtTheCapacity) {
    // The question's length byte says 255 and the first answer's 200: only the fields' own
    // bytes may show, never the next field's length byte or characters.
    FixtureRecord record(1, 1, 0);
    // lengthByte comes after the text call, since setting a text also sets its length. The
    // question's text starts at offset 9 of the record and has room for 150 characters; 255 bytes
    // from there would run through all four answers, up to offset 263.
    record.question(std::string(150, 'q')).lengthByte(kQuestion, 255);
    // Answer 1 has room for 25 characters from offset 160. Taking 200 bytes from there would end
    // at offset 360, beyond the 280 bytes of this one-record file, so the cut also keeps the read
    // inside the data.
    record.answer(1, std::string(25, 'a')).lengthByte(kAnswers[0], 200);
    record.answer(2, "b");
    writeLevel("100", bankBytes({record}));

    const ProgramRun result = run({"show", "100"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 7u) << result.out;
    EXPECT_EQ(lines[2], "    Q: " + std::string(150, 'q'));
    EXPECT_EQ(lines[3], "    1: " + std::string(25, 'a'));
    EXPECT_EQ(lines[4], "    2: b");
}

TEST_F(ShowTest, ControlCharactersAreShownNotSentToTheTerminal) {
    // The length 7 is passed for the answer because a string built from the bare literal would end
    // at the NUL and hold just "nul". The question mixes an escape sequence, a tab and DEL, which
    // lies outside the range below 0x20.
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0)
                                     .question("red\x1b[31m\ttab\x7f")
                                     .answer(1, std::string("nul\0end", 7))}));

    const ProgramRun text = run({"show", "100"});
    const ProgramRun json = run({"show", "100", "--json"});

    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_EQ(lines.size(), 7u) << text.out;
    // The doubled backslashes stand for one each: the terminal gets the four plain characters \x1b
    // in place of the single escape byte. The search below then looks for a raw escape byte in the
    // whole output, not just in this line.
    EXPECT_EQ(lines[2], "    Q: red\\x1b[31m\\x09tab\\x7f");
    EXPECT_EQ(lines[3], "    1: nul\\x00end");
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
    // JSON keeps the text itself, escaped the JSON way.
    const nlohmann::json shown = nlohmann::json::parse(json.out);
    EXPECT_EQ(shown["questions"][0]["question"], "red\x1b[31m\ttab\x7f");
    EXPECT_EQ(shown["questions"][0]["answers"][0], std::string("nul\0end", 7));
}

// One run of the filter test: the option to add, or an empty string for none, the heading lines
// expected in file order, and the expected first line of the output.
struct FilterCase {
    std::string option;
    std::vector<std::string> headings;
    std::string summary;
};

// GoogleTest finds this function through the namespace of FilterCase, so the two must stay in the
// same one. Without it a failing case would be printed as raw bytes.
void PrintTo(const FilterCase& filter, std::ostream* out) {
    *out << filter.option;
}

class ShowFilterTest : public ShowTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ShowFilterTest, ShowsOnlyTheChosenQuestionsWithTheirPositions) {
    // Available runs 0, 1, 2, 1, so both filters drop something and neither keeps a plain run of
    // neighbours. --used keeps positions 1 and 3, which shows that a heading carries the place in
    // the file, not a fresh count of what is shown.
    writeLevel("2000", bankBytes({FixtureRecord(1, 10, 0), FixtureRecord(1, 20, 1),
                                  FixtureRecord(0, 30, 2), FixtureRecord(1, 40, 1)}));
    std::vector<std::string> arguments{"show", "2000"};
    // An empty string must not be pushed, as it would reach the program as an argument of its own
    // instead of as no option.
    if (!GetParam().option.empty()) {
        arguments.push_back(GetParam().option);
    }

    const ProgramRun result = run(arguments);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::vector<std::string> headings;
    for (const std::string& line : linesOf(result.out)) {
        // rfind with start 0 looks at the beginning of the line alone, which makes it a prefix
        // test. Question and answer lines are indented, so a '#' inside a text is not taken for a
        // heading.
        if (line.rfind("#", 0) == 0) {
            headings.push_back(line);
        }
    }
    EXPECT_EQ(headings, GetParam().headings);
    EXPECT_EQ(linesOf(result.out).front(), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowFilterTest,
    ::testing::Values(
        FilterCase{"",
                   {"#1  Number 10  Status 1  Available 0", "#2  Number 20  Status 1  Available 1",
                    "#3  Number 30  Status 0  Available 2", "#4  Number 40  Status 1  Available 1"},
                   "dane2000.dat: 4 records, 4 shown"},
        // Only Available 1 marks a question as available; any other value is used.
        FilterCase{"--used",
                   {"#1  Number 10  Status 1  Available 0", "#3  Number 30  Status 0  Available 2"},
                   "dane2000.dat: 4 records, 2 shown"},
        FilterCase{"--available",
                   {"#2  Number 20  Status 1  Available 1", "#4  Number 40  Status 1  Available 1"},
                   "dane2000.dat: 4 records, 2 shown"}),
    [](const auto& testCase) {
        // GoogleTest allows letters, digits and underscores in these names, so the two dashes go:
        // "--used" becomes "used". The empty option needs its own name, because an empty one is
        // refused and substr(2) on an empty string would throw.
        return testCase.param.option.empty() ? std::string("All") : testCase.param.option.substr(2);
    });

TEST_F(ShowTest, AFileCanBeNamedByItsPath) {
    // The spaces in the folder and file names check that a path is taken as one argument. The
    // relative path is found from the bank's folder; the second file lies outside the bank and is
    // given by its full path.
    std::filesystem::create_directory(folder_.bank() / "old banks");
    writeBytes(folder_.bank() / "old banks" / "copy of 100.dat",
               bankBytes({FixtureRecord(1, 5, 0).question("from the copy")}));
    writeBytes(folder_.root() / "elsewhere.dat",
               bankBytes({FixtureRecord(1, 6, 0).question("from elsewhere")}));

    const ProgramRun relative = run({"show", "old banks/copy of 100.dat"});
    const ProgramRun absolute = run({"show", (folder_.root() / "elsewhere.dat").string()});

    EXPECT_EQ(relative.exitStatus, 0) << relative.err;
    EXPECT_THAT(relative.out, HasSubstr("    Q: from the copy\n"));
    EXPECT_EQ(absolute.exitStatus, 0) << absolute.err;
    EXPECT_THAT(absolute.out, HasSubstr("    Q: from elsewhere\n"));
}

TEST_F(ShowTest, DirNamesTheFolderOfALevel) {
    writeLevel("64000", bankBytes({FixtureRecord(1, 5, 0).question("in the bank")}));

    // runQbankProgram is called directly, with the root folder in place of the bank's, so that
    // --dir is what leads to the level's file.
    const ProgramRun result =
        runQbankProgram({"show", "64000", "--dir", folder_.bank().string()}, folder_.root());

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("    Q: in the bank\n"));
}

TEST_F(ShowTest, AMissingFileGivesTheWindowsMessage) {
    const ProgramRun result = run({"show", "750"});

    // A file that cannot be read gives status 1 with nothing on standard output. The last check
    // makes sure that asking for a missing level does not leave a new file behind.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "qbank: level 750 (dane750.dat): File not found.\n");
    EXPECT_FALSE(std::filesystem::exists(levelFile("750")));
}

TEST_F(ShowTest, ALevelThatNamesNoFileIsRefused) {
    const ProgramRun result = run({"show", "../100"});

    // A bad argument gives status 2, apart from the 1 used for a file that is missing or damaged,
    // so a script can tell the two cases.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "qbank: '../100' is not a level: a level is a prize amount such as 500, whose file "
              "is dane500.dat in the bank's folder (--dir); a question bank file is named by its "
              "path, ending in .dat\n");
}

TEST_F(ShowTest, ADamagedFileShowsItsWholeRecordsAndFails) {
    // The seven bytes of "partial" follow one whole record of 280, so the file has 287 bytes and
    // 287 mod 280 leaves the 7 named in the message. The summary counts the whole record alone,
    // and that record is still shown although the status is 1.
    writeLevel("100", bankBytes({FixtureRecord(1, 1, 0).question("whole")}, "partial"));

    const ProgramRun result = run({"show", "100"});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.out, HasSubstr("dane100.dat: 1 record, 1 shown\n#1  Number 1"));
    EXPECT_THAT(result.out, HasSubstr("    Q: whole\n"));
    EXPECT_EQ(result.err, "qbank: level 100 (dane100.dat): partial last record (7 bytes)\n");
}

TEST_F(ShowTest, JsonListsTheQuestions) {
    writeLevel("100",
               bankBytes({FixtureRecord(1, 3, 0).question("A \"quoted\" \\ text").answer(2, "two"),
                          FixtureRecord(5, 4, 1)}));

    const ProgramRun result = run({"show", "100", "--json", "--available"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // Comparing parsed values ignores spacing and the order of keys, but an added or missing key
    // still fails. "records" counts the file and "shown" counts what passed the filter, and the
    // position stays 2 although it is the first entry listed.
    const auto expected = nlohmann::json::parse(R"({
        "file": "dane100.dat", "records": 2, "shown": 1, "problems": [],
        "questions": [{"position": 2, "number": 4, "status": 5, "available": 1,
                       "question": "", "answers": ["", "", "", ""]}]})");
    EXPECT_EQ(nlohmann::json::parse(result.out), expected);
    // The filter above hid the first record, so a second run without it is needed to check that
    // quotes and a backslash survive the escaping.
    const ProgramRun all = run({"show", "100", "--json"});
    const nlohmann::json first = nlohmann::json::parse(all.out)["questions"][0];
    EXPECT_EQ(first["question"], "A \"quoted\" \\ text");
    EXPECT_EQ(first["answers"], nlohmann::json({"", "two", "", ""}));
}

}  // namespace
}  // namespace qbank::test
