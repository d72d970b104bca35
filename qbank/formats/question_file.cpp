/*
 * Settles which form a question file has, hands its bytes to the reader for that form, and words
 * the problems found. A format can be told from an option value, a file name's ending or the first
 * bytes; each of these gives nothing when it does not recognise its input. readQuestionFile
 * decodes text before the CSV or JSON reader sees it, and a decoding failure comes back as an
 * ordinary ImportProblem, like the readers' own. describeProblem and describePlace turn such a
 * problem into text, leaving out the parts that are zero or empty.
 */
#include "qbank/formats/question_file.h"

#include <algorithm>
#include <array>

#include "text_formats/ascii_text.h"
#include "text_formats/utf8_text.h"

namespace qbank {

namespace {

// Each format's names: the --format value, the file name ending, and words for messages.
struct FormatNames {
    QuestionFormat format;
    std::string_view option;
    std::string_view description;
};

constexpr std::array<FormatNames, 3> kFormats{{
    {QuestionFormat::Csv, "csv", "CSV text"},
    {QuestionFormat::Json, "json", "JSON"},
    {QuestionFormat::Xlsx, "xlsx", "an .xlsx workbook (a zip file)"},
}};

// Every value of QuestionFormat needs its row in kFormats: the search result is used without a
// check for the end.
const FormatNames& namesOf(QuestionFormat format) {
    return *std::find_if(kFormats.begin(), kFormats.end(),
                         [format](const FormatNames& names) { return names.format == format; });
}

}  // namespace

std::optional<QuestionFormat> formatOfOptionValue(std::string_view value) {
    for (const FormatNames& names : kFormats) {
        if (names.option == value) {
            return names.format;
        }
    }
    return std::nullopt;
}

std::optional<QuestionFormat> formatOfFileName(std::string_view name) {
    for (const FormatNames& names : kFormats) {
        // The dot is part of the ending, so "questions.CSV" is CSV but "mycsv" is not.
        if (text_formats::endsWithIgnoringAsciiCase(name, "." + std::string(names.option))) {
            return names.format;
        }
    }
    return std::nullopt;
}

std::optional<QuestionFormat> formatOfContent(std::string_view bytes) {
    if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) {
        return QuestionFormat::Xlsx;
    }
    if (bytes.starts_with(text_formats::kUtf8ByteOrderMark)) {
        bytes.remove_prefix(text_formats::kUtf8ByteOrderMark.size());
    }
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    // Empty or blank bytes give npos, which must not be used as an index. An array at the top is
    // not recognised, since the JSON readers need an object there.
    if (first != std::string_view::npos && bytes[first] == '{') {
        return QuestionFormat::Json;
    }
    return std::nullopt;
}

std::string_view formatDescription(QuestionFormat format) {
    return namesOf(format).description;
}

std::string_view formatOptionValue(QuestionFormat format) {
    return namesOf(format).option;
}

bool isUtf8BeyondAscii(std::string_view bytes) {
    // A byte-order mark says the encoding itself, whatever --encoding says.
    if (bytes.starts_with(text_formats::kUtf8ByteOrderMark) || bytes.starts_with("\xFF\xFE") ||
        bytes.starts_with("\xFE\xFF")) {
        return false;
    }
    bool beyondAscii = false;
    // nextUtf8Character has to move `at` past the character it accepts, as nothing else does on
    // that path. The letter "ł" in UTF-8 (C5 82) gives true; in Windows-1250 it is the byte B3,
    // which cannot start a UTF-8 character, so the answer is false.
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
        } else if (text_formats::nextUtf8Character(bytes, at)) {
            beyondAscii = true;
        } else {
            return false;
        }
    }
    return beyondAscii;
}

std::string tooManyRecords() {
    return "more than " + std::to_string(kMaxImportedRecords) + " records; a level holds at most " +
           std::to_string(kMaxImportedRecords);
}

ImportedQuestions readQuestionFile(std::string_view bytes, QuestionFormat format,
                                   text_formats::AssumedEncoding encoding,
                                   const WantedSheet& wantedSheet, RowColumns columns) {
    // A workbook is binary, so it must go to its reader before any decoding; `encoding` has no
    // effect on it.
    if (format == QuestionFormat::Xlsx) {
        return readQuestionXlsx(bytes, wantedSheet, columns);
    }
    const text_formats::DecodedText text = text_formats::decodeText(bytes, encoding);
    if (!text.failure.empty()) {
        ImportedQuestions refused;
        refused.problems.push_back(
            {.line = text.line,
             .column = text.column,
             .message =
                 text.failure + (text.notUtf8 ? "; a file saved in Windows-1250 (a spreadsheet's "
                                                "plain CSV) is read with --encoding windows-1250"
                                              : "")});
        return refused;
    }
    return format == QuestionFormat::Csv ? readQuestionCsv(text.utf8, columns)
                                         : readQuestionJson(text.utf8, columns);
}

std::string describeProblem(std::string_view fileName, const ImportProblem& problem) {
    std::string text(fileName);
    if (!problem.cell.empty()) {
        text += ":" + problem.cell;
    } else if (problem.line != 0) {
        text += ":" + std::to_string(problem.line);
        if (problem.column != 0) {
            text += ":" + std::to_string(problem.column);
        }
    }
    text += ": ";
    if (problem.record != 0) {
        text += "record " + std::to_string(problem.record);
        text += problem.field.empty() ? ": " : ", " + problem.field + ": ";
    }
    return text + problem.message;
}

std::string describePlace(const ImportProblem& problem) {
    std::string place = !problem.cell.empty() ? "cell " + problem.cell
                        : problem.line != 0   ? "line " + std::to_string(problem.line)
                                              : std::string();
    if (problem.record != 0) {
        // The std::string is needed here: without it two character pointers would be added, which
        // does not compile.
        place += (place.empty() ? "" : ", ") + std::string("record ") +
                 std::to_string(problem.record) +
                 (problem.field.empty() ? "" : ", " + problem.field);
    }
    return place;
}

}  // namespace qbank
