/*
 * Puts the report of an inspected bank file into words, as problems with a fixed kind, a message
 * and sometimes an advice. problemsOf goes from what a rewrite left beside the file to the file
 * itself, and ends after the first part when there is no file. An advice is stored with BACKUP
 * where the file's name belongs: advicesOf can then merge equal ones for a listing, while
 * problemsAsJson has whole() fill in the name for each problem.
 */
#include "qbank/levels/bank_file_problems.h"

#include <algorithm>
#include <string_view>

#include "bank/base/in_out_error.h"
#include "bank/protocols/leftover_files.h"
#include "bank/records/question_slots.h"
#include "text_formats/error_box_text.h"
#include "text_formats/json_text.h"

namespace qbank {

using namespace text_formats;  // the formats these rows and listings are written in

namespace {

// Must match the word in the advice texts below, capitals included. whole() replaces one
// occurrence, so an advice should hold it once.
constexpr std::string_view kPlaceholder = "BACKUP";
const char* const kBackupBesideLevelAdvice =
    "a backup beside its level file: compare it with the level file (qbank show BACKUP shows "
    "it), keep what you need under the level file's name, then delete it";
const char* const kBackupWithoutLevelAdvice =
    "a backup where there is no level file: a restore of the level puts its newest backup of "
    "whole records back (qbank show BACKUP shows it first)";

}  // namespace

std::string BankFileProblem::whole() const {
    if (advice.empty()) {
        return message;
    }
    std::string text = message + "; " + advice;
    // For the file "dane500.dat.~qr12b" the words "qbank show BACKUP" become "qbank show
    // dane500.dat.~qr12b". Without a file the text is left as it stands.
    if (const std::size_t at = text.find(kPlaceholder); at != std::string::npos && !file.empty()) {
        text.replace(at, kPlaceholder.size(), file);
    }
    return text;
}

std::vector<BankFileProblem> problemsOf(const bank::BankFileReport& report) {
    std::vector<BankFileProblem> problems;
    std::string names;
    // Backups and prepared files get a problem each, because each has to be settled by itself; the
    // other leftovers share one. Two backups and three temporary files make three problems.
    for (const bank::LeftoverFile& leftover : report.leftovers) {
        if (leftover.backup) {
            // Never removed by a program: a person settles it.
            problems.push_back(
                {"backup-file",
                 leftover.name + ": a backup of the level's earlier questions, left by a "
                                 "rewrite that ended before it could delete it",
                 report.exists ? kBackupBesideLevelAdvice : kBackupWithoutLevelAdvice,
                 leftover.name});
        } else if (leftover.prepared) {
            // Its journal's to settle, never the clean-up's.
            problems.push_back(
                {"prepared-file",
                 leftover.name +
                     ": the new content that an import --all prepared for this level; the next "
                     "qbank command finishes or undoes that import while its journal "
                     "(qbank-commit.journal) is there; without the journal it never took the "
                     "level file's place: compare (qbank show " +
                     leftover.name + "), then delete it",
                 {},
                 {}});
        } else {
            names += (names.empty() ? "" : ", ") + leftover.name;
        }
    }
    if (!names.empty()) {
        problems.push_back({"leftover-files",
                            "temporary files of a rewrite (the next restore of the level "
                            "removes those whose writer has ended): " +
                                names,
                            {},
                            {}});
    }
    // The checks below concern the file's content. A missing file can still have problems from the
    // leftovers above, which is why this return does not come first.
    if (!report.exists) {
        return problems;
    }
    // These checks do not exclude one another: a file that failed while being read can also be
    // listed with a partial record or too many records.
    if (report.errorCode != 0) {
        problems.push_back(
            {"unreadable",
             "unreadable: " + text_formats::errorBoxText(bank::inOutErrorMessage(report.errorCode)),
             {},
             {}});
    }
    if (report.partialBytes != 0) {
        problems.push_back(
            {"partial-last-record", "partial last record (" + std::to_string(report.partialBytes) +
                                        (report.partialBytes == 1 ? " byte)" : " bytes)"),
             {},
             {}});
    }
    if (report.tooManyRecords()) {
        problems.push_back(
            {"too-many-records",
             "more than " + std::to_string(bank::QuestionSlots::kCapacity) + " records",
             {},
             {}});
    }
    return problems;
}

std::string problemsAsJson(const std::vector<BankFileProblem>& problems) {
    std::string json = "[";
    for (const BankFileProblem& problem : problems) {
        // A length of 1 means that only the bracket is there, so the first object gets no comma,
        // and no problems give "[]".
        json += (json.size() == 1 ? "" : ",");
        json += "{\"kind\":" + jsonString(problem.kind) +
                ",\"message\":" + jsonString(problem.whole()) + "}";
    }
    return json + "]";
}

std::vector<std::string> advicesOf(const std::vector<BankFileProblem>& problems) {
    std::vector<std::string> advices;
    for (const BankFileProblem& problem : problems) {
        // Compares the advice with BACKUP still in it, so the backups of several levels yield one
        // line. With the names filled in, no two would be equal. The search through the result
        // keeps the order in which they were met.
        if (!problem.advice.empty() &&
            std::find(advices.begin(), advices.end(), problem.advice) == advices.end()) {
            advices.push_back(problem.advice);
        }
    }
    return advices;
}

}  // namespace qbank
