/*
 * Reads one question bank file in a single pass and writes the records that pass the filter, as
 * indented text or as one JSON object. runShow resolves the name to a target, then inspectBankFile
 * hands over the records through a callback that filters, formats and counts them into a buffer.
 * The heading with its totals and the buffer reach out only after that pass, so a file that cannot
 * be opened leaves out empty. Problems and advice go to err in both formats.
 */
#include "qbank/commands/show_command.h"

#include <array>

#include "bank/bank_file_inspection.h"
#include "bank/base/in_out_error.h"
#include "qbank/levels/bank_file_problems.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/text/exit_status.h"
#include "qbank/text/terminal_text.h"
#include "qbank/text/text_out.h"
#include "text_formats/error_box_text.h"
#include "text_formats/json_text.h"
#include "text_formats/windows1250.h"

namespace qbank {

using namespace text_formats;  // the formats these rows and listings are written in
namespace {

// The order is part of the output: the text listing labels an answer with its index + 1, so
// AnswerText1 gets label 1, and the JSON array tells the answers apart by position alone.
constexpr std::array kAnswerFields{bank::record_field::AnswerText1, bank::record_field::AnswerText2,
                                   bank::record_field::AnswerText3,
                                   bank::record_field::AnswerText4};

// Only the value 1 counts as available. A record holding 0 or 2 is shown as used, so a record
// falls under exactly one of Used and Available.
bool passes(ShowFilter filter, const bank::QuestionRecord& record) {
    switch (filter) {
        case ShowFilter::Used:
            return record.Available() != 1;
        case ShowFilter::Available:
            return record.Available() == 1;
        case ShowFilter::All:
            break;
    }
    return true;
}

// A short string's characters (cut at its length byte and at its capacity) as UTF-8.
std::string decoded(const bank::QuestionRecord& record, bank::ShortStringField field) {
    return utf8FromWindows1250(record.text(field));
}

void writeTextRecord(std::uint64_t position, const bank::QuestionRecord& record, TextOut& out) {
    out << '#' << position << "  Number " << record.Number() << "  Status " << record.Status()
        << "  Available " << static_cast<unsigned>(record.Available()) << '\n';
    const auto line = [&out](const std::string& label, const std::string& text) {
        // An empty text leaves the bare label, "3:", without a trailing space.
        out << "    " << label << ':' << (text.empty() ? "" : " ") << terminalText(text) << '\n';
    };
    line("Q", decoded(record, bank::record_field::QuestionText));
    for (std::size_t i = 0; i < kAnswerFields.size(); ++i) {
        line(std::to_string(i + 1), decoded(record, kAnswerFields[i]));
    }
}

void writeJsonRecord(std::uint64_t position, const bank::QuestionRecord& record, TextOut& out) {
    out << "{\"position\":" << position << ",\"number\":" << record.Number()
        << ",\"status\":" << record.Status()
        << ",\"available\":" << static_cast<unsigned>(record.Available())
        << ",\"question\":" << jsonString(decoded(record, bank::record_field::QuestionText))
        << ",\"answers\":[";
    for (std::size_t i = 0; i < kAnswerFields.size(); ++i) {
        out << (i == 0 ? "" : ",") << jsonString(decoded(record, kAnswerFields[i]));
    }
    out << "]}";
}

}  // namespace

int runShow(const ShowOptions& options, TextOut& out, TextOut& err) {
    BankFileTarget target;
    try {
        target = levelOrFileTarget(options.levelOrFile, options.folder);
    } catch (const bank::EInOutError&) {
        err << "qbank: " << notALevel(options.levelOrFile)
            << "; a question bank file is named by its path, ending in .dat\n";
        return kExitUsage;
    }

    // The questions are gathered first: the lines before them tell how many there are.
    std::uint64_t shown = 0;
    TextOut body;
    const bank::BankFileReport report = bank::inspectBankFile(
        target.path, [&](std::uint64_t position, const bank::QuestionRecord& record) {
            // A record left out does not renumber the others: position comes from the inspection,
            // while shown counts only what was written.
            if (!passes(options.filter, record)) {
                return;
            }
            if (options.json) {
                // shown still holds the count before this record, so 0 means the first one. Raised
                // any earlier, it would put a comma at the head of the array.
                body << (shown == 0 ? "" : ",");
                writeJsonRecord(position, record, body);
            } else {
                writeTextRecord(position, record, body);
            }
            ++shown;
        });
    if (!report.opened) {
        err << "qbank: " << target.description() << ": "
            << text_formats::errorBoxText(bank::inOutErrorMessage(report.errorCode)) << '\n';
        return kExitFailure;
    }
    const std::vector<BankFileProblem> problems = problemsOf(report);
    if (options.json) {
        // The body goes in as it is, since its records are already JSON objects parted by commas.
        // In the text form, a file of 20 records of which 5 pass the filter is headed "20 records,
        // 5 shown".
        out << "{\"file\":" << jsonString(target.name) << ",\"records\":" << report.records
            << ",\"shown\":" << shown << ",\"problems\":" << problemsAsJson(problems)
            << ",\"questions\":[" << body.text() << "]}\n";
    } else {
        out << target.name << ": " << report.records
            << (report.records == 1 ? " record, " : " records, ") << shown << " shown\n"
            << body.text();
    }
    // Written to err for JSON too, so that out stays one parsable object.
    for (const BankFileProblem& problem : problems) {
        err << "qbank: " << target.description() << ": " << problem.message << '\n';
    }
    for (const std::string& advice : advicesOf(problems)) {
        err << "qbank: " << advice << '\n';
    }
    return problems.empty() ? kExitSuccess : kExitFailure;
}

}  // namespace qbank
