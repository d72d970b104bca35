/*
 * Turns the options of an import, add or diff into the level file to work on and the rows read for
 * it, or into an exit status with the reason on `err`. The checks build on each other: the level
 * and the format come first, then whether the level may be made, then the bytes and what they
 * hold, and the parse last. The level's file is not written here; it is at most opened to see
 * whether it is there. A source comes back once no check has refused, and warnings do not hold it
 * back.
 */
#include "qbank/import_source.h"

#include "bank/file_calls.h"
#include "bank/in_out_error.h"
#include "bank/prize_levels.h"
#include "qbank/exit_status.h"
#include "qbank/input_file.h"
#include "qbank/spreadsheet_text.h"
#include "qbank/transfer_setup.h"
#include "qbank/whole_file.h"

namespace qbank {
namespace {

// Compares texts, not numbers: "500" matches the amount 500, but "0500" and " 500" match nothing,
// because to_string writes neither leading zeros nor spaces.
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
        bank::fileCalls().close(handle);
    }
    return code != bank::io_code::kFileNotFound && code != bank::io_code::kPathNotFound;
}

}  // namespace

std::optional<ImportSource> readImportSource(const ImportOptions& options, bool forImport,
                                             const char* verb, TextOut& err, int& exitStatus) {
    const bool fromStandardInput = options.file == kStandardStream;
    exitStatus = kExitSuccess;
    const std::optional<BankFileTarget> levelFile =
        transferLevelFile(options.level, options.folder, err, exitStatus);
    if (!levelFile) {
        // Catches the two arguments given the wrong way round once the level text has been
        // refused: with level "rows/a.csv" and file "500", an import is told "qbank import 500
        // rows/a.csv".
        if (!fromStandardInput && isPrizeLevel(options.file)) {
            err << "qbank: the level comes first: qbank "
                << (options.pack ? "add " : forImport ? "import " : "diff ")
                << options.file << ' ' << options.level << '\n';
        }
        return std::nullopt;
    }
    // Standard input has no name to tell its format by: what it holds tells it.
    std::optional<QuestionFormat> format;
    // After this block `format` is empty only for standard input without --format; a --format
    // given for standard input is checked like any other.
    if (!fromStandardInput || !options.format.empty()) {
        format = transferFormat(options.format, options.file, err);
        if (!format) {
            exitStatus = kExitUsage;
            return std::nullopt;
        }
    }
    ImportSource source{*levelFile, {}, {}};
    const BankFileTarget& target = source.target;
    const auto untouched = [&] {
        err << "qbank: nothing " << verb << "; " << target.description() << " is left untouched\n";
    };
    // A typo ("5000", "50 0", "") must not make a level of its own.
    if (forImport && !options.newLevel && !isPrizeLevel(options.level) &&
        !levelFileExists(target)) {
        err << "qbank: " << target.description()
            << ": none of the fifteen prize levels, and it has no file; give --new-level to "
               "make it\n";
        exitStatus = kExitUsage;
        return std::nullopt;
    }

    source.fileName = fromStandardInput ? std::string("standard input") : options.file;
    // The bytes are held whole because standard input can be read only once, while the format
    // check, the encoding check and the parse each go over them.
    const WholeFile file = readWholeFile(options.file);
    if (!file.bytes) {
        err << "qbank: " << source.fileName << ": " << file.failure << '\n';
        exitStatus = kExitFailure;
        return std::nullopt;
    }
    const std::optional<QuestionFormat> held = formatOfContent(*file.bytes);
    // Content that is not recognised counts as CSV on standard input and raises no objection to a
    // format already chosen. Content that is recognised must agree with it: JSON in a file named
    // rows.csv is refused here instead of being parsed as CSV rows.
    if (!format) {
        format = held.value_or(QuestionFormat::Csv);
    } else if (held && *held != *format) {
        err << "qbank: " << source.fileName << ": holds " << formatDescription(*held) << ", not "
            << formatDescription(*format) << "; give --format " << formatOptionValue(*held)
            << (fromStandardInput ? "" : " or rename the file to match") << '\n';
        untouched();
        exitStatus = kExitUsage;
        return std::nullopt;
    }
    const bool windows1250 = options.encoding == "windows-1250";
    // Any encoding given is refused for the other formats, "utf-8" too, although it is what an
    // empty option means.
    if (!options.encoding.empty() && *format != QuestionFormat::Csv) {
        err << "qbank: " << source.fileName << ": --encoding is for CSV files; "
            << (*format == QuestionFormat::Json
                    ? "JSON is always UTF-8"
                    : "an .xlsx workbook says the encoding of each of its parts")
            << ", so leave it out\n";
        exitStatus = kExitUsage;
        return std::nullopt;
    }
    // Has to come before the parse, which would take the bytes at their word: the two UTF-8 bytes
    // C3 B3 of one letter are two valid Windows-1250 letters, so the damage would raise no error.
    if (windows1250 && isUtf8BeyondAscii(*file.bytes)) {
        err << "qbank: " << source.fileName
            << ": UTF-8 with letters beyond ASCII, not Windows-1250: read as Windows-1250 they "
               "would change (\"\xC3\xB3\" into \"\xC4\x82\xC5\x82\"); read it without "
               "--encoding windows-1250\n";
        untouched();
        exitStatus = kExitUsage;
        return std::nullopt;
    }
    if (!options.sheet.empty() && *format != QuestionFormat::Xlsx) {
        err << "qbank: --sheet chooses a sheet of an .xlsx file, and this file is read as "
            << (*format == QuestionFormat::Csv ? "CSV" : "JSON") << '\n';
        exitStatus = kExitUsage;
        return std::nullopt;
    }
    source.imported = readQuestionFile(*file.bytes, *format,
                                       windows1250 ? text_formats::AssumedEncoding::Windows1250
                                                   : text_formats::AssumedEncoding::Utf8,
                                       WantedSheet{target.name, options.sheet},
                                       options.pack ? RowColumns::Pack : RowColumns::Export);
    const ImportedQuestions& imported = source.imported;
    // One problem refuses all the rows, but the whole list is printed first, so that a user can
    // mend the file in one go.
    if (!imported.problems.empty()) {
        for (const ImportProblem& problem : imported.problems) {
            err << "qbank: " << describeProblem(source.fileName, problem) << '\n';
        }
        untouched();
        exitStatus = kExitFailure;
        return std::nullopt;
    }
    // Rows that name no level file pass. A name is compared as text with the target's, so rows
    // that say dane500.dat stop here when the target is dane1000.dat, for a diff as for an import.
    if (imported.fileName && *imported.fileName != target.name && !options.otherLevel) {
        err << "qbank: " << source.fileName << ": the questions of " << *imported.fileName
            << ", not of " << target.description()
            << "; give --other-level to import them all the same\n";
        untouched();
        exitStatus = kExitFailure;
        return std::nullopt;
    }
    // Look-alikes are only reported: no exit status is set for them, and the rows go back to the
    // caller as they were read.
    for (const std::string& line : imported.lookAlikes.lines([](std::size_t kind, unsigned) {
             return std::string(spreadsheetLookAlikeWhat(kind));
         })) {
        err << "qbank: warning: " << source.fileName << ": " << line << '\n';
    }
    return source;
}

}  // namespace qbank
