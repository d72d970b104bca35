/*
 * Gathers what a one-level import, add or diff needs before it compares or writes.
 * readImportSource settles the level, the named format and whether a new level is allowed, then
 * reads the bytes, checks the format against them, parses the records and checks those. Each step
 * may end the work with a refusal, and later steps rely on what earlier ones settled.
 * fileBeforeImport stands apart: it tells which file on disk holds the records to be replaced.
 */
#include "qbank/transfer/import_source.h"

#include <optional>

#include "bank/base/bank_path.h"
#include "bank/base/in_out_error.h"
#include "bank/files/file_calls.h"
#include "bank/protocols/leftover_files.h"
#include "bank/records/prize_levels.h"
#include "qbank/formats/spreadsheet_text.h"
#include "qbank/platform/input_file.h"
#include "qbank/platform/user_file.h"
#include "qbank/transfer/transfer_target.h"

namespace qbank {
namespace {

// Compares exact decimal text, so a leading zero, a space or a sign makes the level no prize
// level.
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
    // Opening is the test. Only the two not-found codes mean absent; a file that is locked or
    // denied still counts as there, and a handle exists to close only on code 0.
    const int code = bank::fileCalls().openReadOnly(target.path, handle);
    if (code == 0) {
        bank::fileCalls().close(handle);
    }
    return code != bank::io_code::kFileNotFound && code != bank::io_code::kPathNotFound;
}

bool fromStandardInput(const ImportOptions& options) {
    return options.file == kStandardStream;
}

std::string_view commandOf(SourceUse use) {
    return use == SourceUse::kImport ? "import" : use == SourceUse::kAdd ? "add" : "diff";
}

// Adds a whole line, so the text before it must already end with a line break.
void writeUntouched(SourceUse use, const BankFileTarget& target, TextOut& out) {
    out << "qbank: nothing " << pastTense(use) << "; " << target.description()
        << " is left untouched\n";
}

OrRefusal<BankFileTarget> levelToImportInto(const ImportOptions& options, SourceUse use) {
    OrRefusal<BankFileTarget> target = transferLevelFile(options.level, options.folder);
    // Catches swapped arguments. For "qbank import rows.csv 500", with 500 a prize level, the
    // level text is refused and the hint gives "qbank import 500 rows.csv". It is tried only after
    // the level has failed, so a file really named 500 can be imported into a valid level.
    if (!target && !fromStandardInput(options) && isPrizeLevel(options.file)) {
        RefusalText why;
        why << target.refusal().text << "qbank: the level comes first: qbank "
            << commandOf(use) << ' ' << options.file << ' '
            << options.level << '\n';
        // The hint is added to the first refusal's text, and its exit status is kept.
        return refusal(why, target.refusal().exitStatus);
    }
    return target;
}

// The format --format or the file's name gives; none for standard input without --format,
// whose content tells it.
OrRefusal<std::optional<QuestionFormat>> namedFormat(const ImportOptions& options) {
    if (fromStandardInput(options) && options.format.empty()) {
        // An empty optional is a success here, meaning undecided, and not a refusal.
        return std::optional<QuestionFormat>();
    }
    const OrRefusal<QuestionFormat> format = transferFormat(options.format, options.file);
    if (!format) {
        return format.refusal();
    }
    return std::optional<QuestionFormat>(*format);
}

// A typo ("5000", "50 0", "") must not make a level of its own.
std::optional<Refusal> newLevelRefusal(const ImportOptions& options, SourceUse use,
                                       const BankFileTarget& target) {
    // A diff is exempt because it makes no file, and a prize level may be missing without the
    // option. The disk is asked last, only when the answer matters.
    if (use != SourceUse::kDiff && !options.newLevel && !isPrizeLevel(options.level) &&
        !levelFileExists(target)) {
        RefusalText why;
        why << "qbank: " << target.description()
            << ": none of the fifteen prize levels, and it has no file; give --new-level to "
               "make it\n";
        return refusal(why);
    }
    return std::nullopt;
}

// The format the bytes are read in: the named one, unless the content holds another, then
// the options that only some formats take.
OrRefusal<QuestionFormat> settledFormat(const ImportOptions& options, SourceUse use,
                                        const ImportSource& source,
                                        std::optional<QuestionFormat> named,
                                        const std::string& bytes) {
    const std::optional<QuestionFormat> held = formatOfContent(bytes);
    // The named format comes first, then the content, then CSV. Unnamed standard input holding a
    // workbook is read as a workbook; content that shows no format leaves the named one standing,
    // unlike in a whole-bank import, which refuses it.
    const QuestionFormat format = named.value_or(held.value_or(QuestionFormat::Csv));
    RefusalText why;
    // This comes first so that the option checks below judge a format the content does not
    // contradict. JSON inside rows.csv is refused, not read as JSON.
    if (named && held && *held != format) {
        why << "qbank: " << source.fileName << ": holds " << formatDescription(*held) << ", not "
            << formatDescription(format) << "; give --format " << formatOptionValue(*held)
            << (fromStandardInput(options) ? "" : " or rename the file to match") << '\n';
        writeUntouched(use, source.target, why);
    } else if (!options.encoding.empty() && format != QuestionFormat::Csv) {
        // Even --encoding utf-8 is refused here. A misused option gets no "left untouched" line;
        // trouble with the content does.
        why << "qbank: " << source.fileName << ": --encoding is for CSV files; "
            << (format == QuestionFormat::Json
                    ? "JSON is always UTF-8"
                    : "an .xlsx workbook says the encoding of each of its parts")
            << ", so leave it out\n";
    } else if (options.encoding == "windows-1250" && isUtf8BeyondAscii(bytes)) {
        // The two bytes of one UTF-8 letter would be read as two Windows-1250 letters, as the
        // message shows. Pure ASCII is the same in both encodings and passes.
        why << "qbank: " << source.fileName
            << ": UTF-8 with letters beyond ASCII, not Windows-1250: read as Windows-1250 they "
               "would change (\"\xC3\xB3\" into \"\xC4\x82\xC5\x82\"); read it without "
               "--encoding windows-1250\n";
        writeUntouched(use, source.target, why);
    } else if (!options.sheet.empty() && format != QuestionFormat::Xlsx) {
        why << "qbank: --sheet chooses a sheet of an .xlsx file, and this file is read as "
            << (format == QuestionFormat::Csv ? "CSV" : "JSON") << '\n';
    } else {
        return format;
    }
    return refusal(why);
}

// Refused when a row has a problem, or when the file says it holds another level.
std::optional<Refusal> recordsRefusal(const ImportOptions& options, SourceUse use,
                                      const ImportSource& source) {
    const ImportedQuestions& imported = source.imported;
    RefusalText why;
    // Every row's problem is listed, not just the first. The level the file names is looked at
    // only when the rows have none.
    for (const ImportProblem& problem : imported.problems) {
        why << "qbank: " << describeProblem(source.fileName, problem) << '\n';
    }
    if (imported.problems.empty()) {
        // A file that names no level is accepted for any target.
        if (!imported.fileName || *imported.fileName == source.target.name || options.otherLevel) {
            return std::nullopt;
        }
        why << "qbank: " << source.fileName << ": the questions of " << *imported.fileName
            << ", not of " << source.target.description()
            << "; give --other-level to "
            << (use == SourceUse::kDiff ? "compare" : commandOf(use)) << " them all the same\n";
    }
    writeUntouched(use, source.target, why);
    return refusal(why, kExitFailure);
}

}  // namespace

OrRefusal<ImportSource> readImportSource(const ImportOptions& options, SourceUse use) {
    OrRefusal<BankFileTarget> target = levelToImportInto(options, use);
    if (!target) {
        return target.refusal();
    }
    const OrRefusal<std::optional<QuestionFormat>> named = namedFormat(options);
    if (!named) {
        return named.refusal();
    }
    // Done before the read, so a mistyped level is refused without waiting for standard input.
    if (std::optional<Refusal> refusal = newLevelRefusal(options, use, *target)) {
        return *refusal;
    }
    // `*target` is moved from here; use source.target from now on.
    ImportSource source{
        .target = std::move(*target),
        .fileName = fromStandardInput(options) ? std::string("standard input") : options.file,
        .imported = {},
        .warnings = {},
    };
    // Read once and kept whole, since standard input cannot be read again and both the format
    // check and the parser need the bytes.
    const WholeFile file = readWholeFile(options.file);
    if (!file.bytes) {
        RefusalText why;
        why << "qbank: " << source.fileName << ": " << file.failure << '\n';
        return refusal(why, kExitFailure);
    }
    const OrRefusal<QuestionFormat> format =
        settledFormat(options, use, source, *named, *file.bytes);
    if (!format) {
        return format.refusal();
    }
    // Any encoding text but "windows-1250" reads as UTF-8. The target's name goes along for
    // choosing a sheet when --sheet is empty, and only an add reads its columns as a pack.
    source.imported = readQuestionFile(*file.bytes, *format,
                                       options.encoding == "windows-1250"
                                           ? text_formats::AssumedEncoding::Windows1250
                                           : text_formats::AssumedEncoding::Utf8,
                                       WantedSheet{source.target.name, options.sheet},
                                       use == SourceUse::kAdd ? RowColumns::Pack
                                                              : RowColumns::Export);
    if (std::optional<Refusal> refusal = recordsRefusal(options, use, source)) {
        return *refusal;
    }
    // Warnings are made only for a source that passed every check. They are stored, not printed,
    // so the caller decides when they appear.
    for (const std::string& line :
         source.imported.lookAlikes.lines([](std::size_t kind, unsigned) {
             return std::string(spreadsheetLookAlikeWhat(kind));
         })) {
        TextOut warning;
        warning << "qbank: warning: " << source.fileName << ": " << line << '\n';
        source.warnings.push_back(warning.text());
    }
    return source;
}

std::string_view pastTense(SourceUse use) {
    return use == SourceUse::kImport ? "imported" : use == SourceUse::kAdd ? "added" : "compared";
}

// Only asks for the clean-up plan and carries nothing out, so a diff can call it too. With no
// PutBack step the level's own path comes back, whether or not a file is there.
std::string fileBeforeImport(const BankFileTarget& target) {
    std::string current = target.path;
    for (const bank::CleanUpStep& step : bank::planCleanUp(target.path)) {
        if (step.action == bank::CleanUpAction::PutBack) {
            // The step gives a bare name, which belongs in the level file's folder. If several
            // steps put a file back, the last one counts.
            current = bank::pathInFolder(bank::splitPath(target.path).folder, step.file.name);
        }
    }
    return current;
}

}  // namespace qbank
