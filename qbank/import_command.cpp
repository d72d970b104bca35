/*
 * Replaces a level's file with the questions read from a file or standard input, or only reports
 * what it would do on a dry run. runImport settles the format, sheet and level first, then reads
 * and checks the whole input, and writes last, so a refusal on the way leaves the level's file as
 * it was. Wrong options give kExitUsage, and trouble with the input or the write kExitFailure.
 * Refusals go to `err`, the report to `out`.
 */
#include "qbank/import_command.h"

#include "bank/error_box_text.h"
#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "bank/level_file_writer.h"
#include "bank/prize_levels.h"
#include "qbank/bank_file_target.h"
#include "qbank/exit_status.h"
#include "qbank/input_file.h"
#include "qbank/question_file.h"
#include "qbank/text_out.h"
#include "qbank/transfer_setup.h"
#include "qbank/whole_file.h"

namespace qbank {
namespace {

// Compares the level as text with each amount in plain decimal, so a leading zero or a blank makes
// it no prize level.
bool isPrizeLevel(const std::string& level) {
    for (const std::uint32_t amount : bank::PrizeLevels) {
        if (level == std::to_string(amount)) {
            return true;
        }
    }
    return false;
}

// Whether the level's file is there (one that cannot be asked about counts as there: the
// write will say what is wrong with it).
bool levelFileExists(const BankFileTarget& target) {
    bank::FileHandle handle = 0;
    const int code = bank::fileCalls().openReadOnly(target.path, handle);
    if (code == 0) {
        // Only a successful open leaves a handle to close; the file is opened just to learn
        // whether it is there.
        bank::fileCalls().close(handle);
    }
    return code != bank::io_code::kFileNotFound && code != bank::io_code::kPathNotFound;
}

}  // namespace

int runImport(const ImportOptions& options, TextOut& out, TextOut& err) {
    const bool fromStandardInput = options.file == kStandardStream;
    const std::optional<QuestionFormat> format =
        transferFormat(options.format, fromStandardInput ? std::string() : options.file, err);
    if (!format) {
        return kExitUsage;
    }
    if (!options.sheet.empty() && *format != QuestionFormat::Xlsx) {
        err << "qbank: --sheet chooses a sheet of an .xlsx file, and this file is read as "
            << (*format == QuestionFormat::Csv ? "CSV" : "JSON") << '\n';
        return kExitUsage;
    }
    // transferLevelFile sets this when it gives no target, and its value is then the command's
    // exit status.
    int status = kExitSuccess;
    const std::optional<BankFileTarget> levelFile =
        transferLevelFile(options.level, options.folder, err, status);
    if (!levelFile) {
        return status;
    }
    const BankFileTarget& target = *levelFile;
    // A typo ("5000", "50 0", "") must not make a level of its own.
    if (!options.newLevel && !isPrizeLevel(options.level) && !levelFileExists(target)) {
        err << "qbank: " << target.description()
            << ": none of the fifteen prize levels, and it has no file; give --new-level to "
               "make it\n";
        return kExitUsage;
    }

    // For messages only; the reading below takes options.file, which still holds the mark for
    // standard input.
    const std::string fileName = fromStandardInput ? std::string("standard input") : options.file;
    const WholeFile file = readWholeFile(options.file);
    if (!file.bytes) {
        err << "qbank: " << fileName << ": " << file.failure << '\n';
        return kExitFailure;
    }
    // Any encoding other than "windows-1250" is taken as UTF-8 here.
    const ImportedQuestions imported = readQuestionFile(
        *file.bytes, *format,
        options.encoding == "windows-1250" ? text_formats::AssumedEncoding::Windows1250
                                           : text_formats::AssumedEncoding::Utf8,
        WantedSheet{target.name, options.sheet});
    // One problem refuses the whole import, so a level is not replaced by part of its questions.
    // All problems are printed first, to be mended in one go.
    if (!imported.problems.empty()) {
        for (const ImportProblem& problem : imported.problems) {
            err << "qbank: " << describeProblem(fileName, problem) << '\n';
        }
        err << "qbank: nothing imported; " << target.description() << " is left untouched\n";
        return kExitFailure;
    }
    // Applies only when the input names a level's file. Input that names none passes, and the
    // report says so through levelSaid.
    if (imported.fileName && *imported.fileName != target.name && !options.otherLevel) {
        err << "qbank: " << fileName << ": the questions of " << *imported.fileName << ", not of "
            << target.description() << "; give --other-level to import them all the same\n"
            << "qbank: nothing imported; " << target.description() << " is left untouched\n";
        return kExitFailure;
    }

    const std::size_t count = imported.records.size();
    const char* noun = count == 1 ? " record" : " records";
    std::string replaced;
    if (imported.replacedLeftovers != 0) {
        replaced = "; longer texts replaced " + std::to_string(imported.replacedLeftovers) +
                   (imported.replacedLeftovers == 1 ? " byte" : " bytes") +
                   " of leftovers that raw listed beyond their old ends";
    }
    // A CSV file (or a sheet or JSON file that names no level's file) cannot say which level
    // it holds: the report says whose word the level is.
    const std::string levelSaid =
        imported.fileName ? ""
                          : "; the file does not say which level it holds, so the level is the "
                            "one given on the command line";
    // Comes after every check, so a dry run refuses the same input as a real one. It does not try
    // the write, whose failures it cannot foretell.
    if (options.dryRun) {
        out << target.description() << ": would import " << count << noun << " from " << fileName
            << replaced << levelSaid << "\ndry run: no file was changed\n";
        return kExitSuccess;
    }
    // Declared outside the try because the report below needs inPlace.
    bank::RewriteOutcome outcome;
    try {
        outcome = bank::writeLevelRecords(target.path, imported.records);
    } catch (const bank::EInOutError& error) {
        err << "qbank: " << target.description() << ": " << bank::errorBoxText(error.what())
            << '\n';
        return kExitFailure;
    }
    // Reached only once the write has returned, so "imported" is not printed for a failed one.
    out << target.description() << ": imported " << count << noun << " from " << fileName
        << replaced << levelSaid
        << (outcome.inPlace ? "; rewritten in place (the file could not be replaced), so a "
                              "crash part-way would have lost questions"
                            : "")
        << '\n';
    return kExitSuccess;
}

}  // namespace qbank
