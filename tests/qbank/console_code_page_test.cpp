// qbank.exe in a Windows console whose code page a user set with chcp, its output redirected
// to a file or a pipe: text for people arrives in that code page with CRLF line ends, as
// type, more and findstr read it; JSON and exports stay UTF-8; QBANK_UTF8=1 keeps UTF-8.

#include <nlohmann/json.hpp>

#include <string>

#include "qbank_test.h"

namespace qbank::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// "Ile nóg ma pająk?" and "„Lalka” to powieść?" as Windows-1250 bytes in the records.
constexpr std::string_view kSpiderQuestion = "Ile n\xF3g ma paj\xB9k?";
constexpr std::string_view kNovelQuestion = "\x84Lalka\x94 to powie\x9C\xE6?";

struct CodePageCase {
    const char* name;
    unsigned codePage;
    bool pipe;
    std::string spider;  // the first question's line as the code page writes it
    std::string novel;
    int replaced;  // characters the code page lacks
};

void PrintTo(const CodePageCase& codePageCase, std::ostream* out) {
    *out << codePageCase.name;
}

// Every line end is CRLF, and there is at least one.
bool onlyCrlfLineEnds(const std::string& text) {
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r') return false;
            ++lineEnds;
        }
    }
    return lineEnds > 0;
}

class ConsoleCodePageTest : public QbankTest, public ::testing::WithParamInterface<CodePageCase> {
  protected:
    void SetUp() override {
        writeLevel("100", bankBytes({FixtureRecord(1, 1, 0).question(kSpiderQuestion),
                                     FixtureRecord(1, 2, 0).question(kNovelQuestion)}));
    }
    ProgramRun runInConsole(const std::vector<std::string>& arguments, unsigned codePage, bool pipe,
                            bool utf8Switch = false) {
        ProgramStreams streams;
        streams.consoleCodePage = codePage;
        streams.outputPipe = pipe;
        streams.utf8Switch = utf8Switch;
        return runQbankProgram(arguments, folder_.bank(), streams);
    }
};

TEST_P(ConsoleCodePageTest, TextForPeopleIsInTheConsolesCodePageWithCrlf) {
    const CodePageCase& c = GetParam();
    const ProgramRun result = runInConsole({"show", "100"}, c.codePage, c.pipe);

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("    Q: " + c.spider + "\r\n"));
    EXPECT_THAT(result.out, HasSubstr("    Q: " + c.novel + "\r\n"));
    EXPECT_TRUE(onlyCrlfLineEnds(result.out)) << result.out;
    if (c.replaced == 0) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_EQ(result.err, "qbank: warning: " + std::to_string(c.replaced) +
                                  " characters that the console's code page (" +
                                  std::to_string(c.codePage) +
                                  ") cannot show were written as \"?\"; QBANK_UTF8=1 writes "
                                  "UTF-8 instead\r\n");
    }
}

const std::string kSpiderUtf8 = "Ile n\xC3\xB3g ma paj\xC4\x85k?";
const std::string kNovelUtf8 = "\xE2\x80\x9ELalka\xE2\x80\x9D to powie\xC5\x9B\xC4\x87?";

INSTANTIATE_TEST_SUITE_P(
    , ConsoleCodePageTest,
    ::testing::Values(
        // Central European DOS: the console's own code page in Poland; it lacks the quotes.
        CodePageCase{"Dos852ToAFile", 852, false, "Ile n\xA2g ma paj\xA5k?",
                     "?Lalka? to powie\x98\x86?", 2},
        CodePageCase{"Dos852ThroughAPipe", 852, true, "Ile n\xA2g ma paj\xA5k?",
                     "?Lalka? to powie\x98\x86?", 2},
        CodePageCase{"Windows1250ToAFile", 1250, false, std::string(kSpiderQuestion),
                     std::string(kNovelQuestion), 0},
        CodePageCase{"Windows1250ThroughAPipe", 1250, true, std::string(kSpiderQuestion),
                     std::string(kNovelQuestion), 0},
        CodePageCase{"Utf8ToAFile", 65001, false, kSpiderUtf8, kNovelUtf8, 0},
        CodePageCase{"Utf8ThroughAPipe", 65001, true, kSpiderUtf8, kNovelUtf8, 0}),
    [](const ::testing::TestParamInfo<CodePageCase>& info) {
        return std::string(info.param.name);
    });

// Data for programs keeps its bytes whatever the console: JSON, and an export written to
// standard output; and a user who asks for UTF-8 gets it as it is.
TEST_F(ConsoleCodePageTest, JsonExportsAndTheUtf8SwitchStayUtf8) {
    const ProgramRun json = runInConsole({"show", "100", "--json"}, 852, true);
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    EXPECT_THAT(json.out, Not(HasSubstr("\r")));
    const nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_THAT(json.out, HasSubstr(kSpiderUtf8));
    EXPECT_THAT(json.out, HasSubstr(kNovelUtf8));
    EXPECT_EQ(json.err, "");

    const ProgramRun exported = runInConsole({"export", "100", "--format", "json"}, 852, false);
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_THAT(exported.out, HasSubstr(kNovelUtf8));
    EXPECT_THAT(exported.out, Not(HasSubstr("\r\n")));

    const ProgramRun asked = runInConsole({"show", "100"}, 852, true, true);
    ASSERT_EQ(asked.exitStatus, 0) << asked.err;
    EXPECT_THAT(asked.out, HasSubstr("    Q: " + kNovelUtf8 + "\n"));
    EXPECT_THAT(asked.out, Not(HasSubstr("\r")));
    EXPECT_EQ(asked.err, "");
}

// Without a console (a service, a scheduled task, these tests themselves) the bytes are
// UTF-8 as they always were.
TEST_F(ConsoleCodePageTest, WithoutAConsoleTheTextIsUtf8) {
    const ProgramRun result = run({"show", "100"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("    Q: " + kSpiderUtf8 + "\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("\r")));
}

}  // namespace
}  // namespace qbank::test
