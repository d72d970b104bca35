/*
 * Inspects the question bank file of each prize level and writes the results as an aligned table
 * with bars, or as JSON. runStatus gathers the rows before it writes, because the scale of the
 * bars, the overall verdict and the test for a folder without a bank need them together. Both
 * writers pass their counts through known, so a file that was not read to the end shows no
 * figures. The exit status is taken from the rows and is the same for either format.
 */
#include "qbank/commands/status_command.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "bank/bank_file_inspection.h"
#include "bank/files/file_calls.h"
#include "bank/records/prize_levels.h"
#include "qbank/levels/bank_file_problems.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/bank_folder.h"
#include "qbank/levels/level_bar.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"
#include "text_formats/json_text.h"

namespace qbank {

using namespace text_formats;  // the formats these rows and listings are written in
namespace {

struct LevelRow {
    BankFileTarget target;
    bank::BankFileReport report;
    std::vector<BankFileProblem> problems;
};

// Gives the value only when the file was opened and read without an error code; a count broken off
// part-way would otherwise pass for the true one. Problems alone hide nothing: a file with
// problems but error code 0 keeps its figures.
std::optional<std::uint64_t> known(const bank::BankFileReport& report, std::uint64_t value) {
    if (!report.opened || report.errorCode != 0) {
        return std::nullopt;
    }
    return value;
}

void writeText(const std::vector<LevelRow>& rows, TextOut& out) {
    const auto cell = [](std::optional<std::uint64_t> value) {
        return value ? std::to_string(*value) : std::string("-");
    };
    // The bars are drawn to the scale of the largest level that could be read.
    std::uint64_t scale = 0;
    for (const LevelRow& row : rows) {
        // An unreadable level counts as 0 and so leaves the scale alone. With readable levels of
        // 300 and 1200 records, both bars are drawn against 1200.
        scale = std::max(scale, known(row.report, row.report.records).value_or(0));
    }
    // The legend takes its glyphs from the same set as the bars, so the two agree on either kind
    // of output.
    const BarGlyphs& glyphs = out.showsBlockCharacters() ? kBlockGlyphs : kAsciiGlyphs;
    const std::string legend =
        std::string(glyphs.available) + "=avail " + std::string(glyphs.used) + "=used";
    // The widths must match those of the rows below. The legend is padded by the length of its
    // ASCII form, 14, because a block character can take several bytes and legend.size() would
    // then overstate its columns. kLevelBarWidth must be at least 14, or the unsigned subtraction
    // wraps round to a huge count.
    out << leftAligned("level", 9) << leftAligned("file", 17) << leftAligned("exists", 8)
        << rightAligned("records", 7) << rightAligned("available", 11) << rightAligned("used", 6)
        << rightAligned("dropped", 9) << "  " << legend
        << std::string(kLevelBarWidth - std::string_view("#=avail .=used").size(), ' ')
        << "  problems\n";
    for (const LevelRow& row : rows) {
        const bank::BankFileReport& report = row.report;
        std::string problems;
        for (const BankFileProblem& problem : row.problems) {
            problems += (problems.empty() ? "" : "; ") + problem.message;
        }
        // The bar depends on whether the count is known, not on its number: a level read with 0
        // records still gets one. An unreadable level gets blanks of the same width, which keeps
        // the problems column in line.
        out << leftAligned(row.target.level, 9) << leftAligned(row.target.name, 17)
            << leftAligned(report.exists ? "yes" : "no", 8)
            << rightAligned(cell(known(report, report.records)), 7)
            << rightAligned(cell(known(report, report.available)), 11)
            << rightAligned(cell(known(report, report.used())), 6)
            << rightAligned(cell(known(report, report.dropped)), 9) << "  "
            << (known(report, report.records)
                    ? levelBar(report.available, report.used(), scale, glyphs)
                    : std::string(kLevelBarWidth, ' '))
            << "  " << (problems.empty() ? "-" : problems) << '\n';
    }
    // How to settle a kind of problem is said once, not in every cell it applies to.
    std::vector<BankFileProblem> all;
    for (const LevelRow& row : rows) {
        all.insert(all.end(), row.problems.begin(), row.problems.end());
    }
    for (const std::string& advice : advicesOf(all)) {
        out << "* " << advice << '\n';
    }
}

void writeJson(const std::string& folder, const std::vector<LevelRow>& rows, bool sound,
               TextOut& out) {
    // The levels carry their own problems here; the advice that closes the table is not part of
    // the JSON.
    out << "{\"folder\":" << jsonString(folder) << ",\"sound\":" << (sound ? "true" : "false")
        << ",\"levels\":[";
    bool first = true;
    for (const LevelRow& row : rows) {
        const bank::BankFileReport& report = row.report;
        out << (first ? "" : ",") << "{\"level\":" << jsonString(row.target.level)
            << ",\"file\":" << jsonString(row.target.name)
            << ",\"exists\":" << (report.exists ? "true" : "false")
            << ",\"records\":" << jsonNumber(known(report, report.records))
            << ",\"available\":" << jsonNumber(known(report, report.available))
            << ",\"used\":" << jsonNumber(known(report, report.used()))
            << ",\"dropped\":" << jsonNumber(known(report, report.dropped))
            << ",\"problems\":" << problemsAsJson(row.problems) << "}";
        first = false;
    }
    out << "]}\n";
}

}  // namespace

int runStatus(const StatusOptions& options, TextOut& out, TextOut& err) {
    const std::string& folder = options.folder;
    if (!options.folder.empty()) {
        // Settled before any level is inspected, so that a mistyped folder is reported as such and
        // not as a row of missing files. An empty name skips the test.
        if (!bank::fileCalls().isFolder(folder)) {
            err << "qbank: " << options.folder << ": no such folder\n";
            return kExitUsage;
        }
    }
    std::vector<LevelRow> rows;
    for (const std::uint32_t amount : bank::PrizeLevels) {
        LevelRow row;
        row.target = levelTarget(std::to_string(amount), folder);
        // A missing file does not end the loop: its row is kept, with exists telling the
        // difference.
        row.report = bank::inspectBankFile(row.target.path);
        row.problems = problemsOf(row.report);
        rows.push_back(std::move(row));
    }
    // This asks damaged(), not whether problems is empty, so a problem that damaged() does not
    // count is listed without changing the exit status.
    const bool sound = std::none_of(rows.begin(), rows.end(),
                                    [](const LevelRow& row) { return row.report.damaged(); });
    // A folder of no level file is most likely the wrong one, never a sound bank. JSON still
    // lists the fifteen levels (none exists) for a script, which the exit status warns.
    const bool noBank = std::none_of(rows.begin(), rows.end(), [](const LevelRow& row) {
        // Leftovers count as well: a folder where only a level's leftover files remain is still
        // shown as a bank.
        return row.report.exists || !row.report.leftovers.empty();
    });
    if (options.json) {
        writeJson(options.folder.empty() ? "." : options.folder, rows, sound, out);
    } else if (!noBank) {
        writeText(rows, out);
    }
    // Tested ahead of sound, so a folder without a bank fails whatever sound says. In text mode
    // this message is then the whole output.
    if (noBank) {
        err << "qbank: " << noLevelFileMessage(options.folder) << '\n';
        return kExitFailure;
    }
    return sound ? kExitSuccess : kExitFailure;
}

}  // namespace qbank
