/*
 * Reports the state of the bank file of each prize level, as a table or as JSON. runStatus checks
 * the folder, then gathers one LevelRow per level by locating the file, inspecting it and wording
 * its problems. The gathered rows go to one of the two writers, which share the rule for counts
 * that could not be read. The exit status follows from the inspection reports, not from the output
 * form.
 */
#include "qbank/status_command.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "bank/bank_file_inspection.h"
#include "bank/prize_levels.h"
#include "qbank/bank_file_problems.h"
#include "qbank/bank_file_target.h"
#include "qbank/exit_status.h"
#include "qbank/json_text.h"
#include "qbank/utf8_path.h"

namespace qbank {
namespace {

// What one line of output needs. The fields are filled in this order, each from the one before:
// the target's path is inspected, and the problems are worded from the report.
struct LevelRow {
    BankFileTarget target;
    bank::BankFileReport report;
    std::vector<BankFileProblem> problems;
};

// Keeps "could not be read" apart from a real 0, which means an empty count. The value is worked
// out before the call, so report.used() runs even for a file that was not opened.
std::optional<std::uint64_t> known(const bank::BankFileReport& report, std::uint64_t value) {
    if (!report.opened || report.errorCode != 0) {
        return std::nullopt;
    }
    return value;
}

void writeText(const std::vector<LevelRow>& rows, std::ostream& out) {
    const auto cell = [](std::optional<std::uint64_t> value) {
        return value ? std::to_string(*value) : std::string("-");
    };
    // These widths must match those of the rows below. They add up to 67, so the problems start
    // after two more spaces. setw holds for one item only, while left and right last until
    // changed, which is why each row sets them again.
    out << std::left << std::setw(9) << "level" << std::setw(17) << "file" << std::setw(8)
        << "exists" << std::right << std::setw(7) << "records" << std::setw(11) << "available"
        << std::setw(6) << "used" << std::setw(9) << "dropped"
        << "  problems\n";
    for (const LevelRow& row : rows) {
        const bank::BankFileReport& report = row.report;
        // Joined on one line as "first; second"; with no problems the column shows "-".
        std::string problems;
        for (const BankFileProblem& problem : row.problems) {
            problems += (problems.empty() ? "" : "; ") + problem.message;
        }
        out << std::left << std::setw(9) << row.target.level << std::setw(17) << row.target.name
            << std::setw(8) << (report.exists ? "yes" : "no") << std::right << std::setw(7)
            << cell(known(report, report.records)) << std::setw(11)
            << cell(known(report, report.available)) << std::setw(6)
            << cell(known(report, report.used())) << std::setw(9)
            << cell(known(report, report.dropped)) << "  " << (problems.empty() ? "-" : problems)
            << '\n';
    }
}

void writeJson(const std::string& folder, const std::vector<LevelRow>& rows, bool sound,
               std::ostream& out) {
    // The booleans are spelled out because a stream prints them as 1 and 0 by default, which JSON
    // would read as numbers.
    out << "{\"folder\":" << jsonString(folder) << ",\"sound\":" << (sound ? "true" : "false")
        << ",\"levels\":[";
    // Puts the comma before each level but the first, so the array has no trailing comma.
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

int runStatus(const StatusOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = pathFromUtf8(options.folder);
    // An empty folder means the working folder and is not checked. With the error_code form a path
    // that cannot be examined gives false instead of throwing, so it gets the same message as a
    // missing folder or a plain file.
    if (!options.folder.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            err << "qbank: " << options.folder << ": no such folder\n";
            return kExitUsage;
        }
    }
    std::vector<LevelRow> rows;
    // A level gets its row whether or not its file exists, in the order of PrizeLevels.
    for (const std::uint32_t amount : bank::PrizeLevels) {
        LevelRow row;
        row.target = levelTarget(std::to_string(amount), folder);
        row.report = bank::inspectBankFile(utf8FromPath(row.target.path));
        row.problems = problemsOf(row.report);
        rows.push_back(std::move(row));
    }
    // Rests on damaged() alone, not on whether row.problems is empty.
    const bool sound = std::none_of(rows.begin(), rows.end(),
                                    [](const LevelRow& row) { return row.report.damaged(); });
    if (options.json) {
        // The JSON names the working folder as ".", so its folder field is never empty.
        writeJson(options.folder.empty() ? "." : options.folder, rows, sound, out);
    } else {
        writeText(rows, out);
    }
    // The full report is written before a damaged file turns the status into a failure, so a
    // script gets both.
    return sound ? kExitSuccess : kExitFailure;
}

}  // namespace qbank
