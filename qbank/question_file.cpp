/*
 * Chooses a reader for an imported file and words the problems that the reader finds. The format
 * comes from the file name's ending; CSV and JSON bytes are first decoded to UTF-8, while a
 * workbook goes to its reader as raw bytes. Failures are returned as entries in the result's
 * problems, which describeProblem turns into text one at a time.
 */
#include "qbank/question_file.h"

#include <algorithm>
#include <cctype>

namespace qbank {

std::optional<QuestionFormat> formatOfFileName(std::string_view name) {
    const auto endsWith = [name](std::string_view ending) {
        // The size test comes first, as name.end() - ending.size() would otherwise point before
        // the name. Only the name's letters are lowered, so the endings passed in must be lower
        // case: "LEVEL.CSV" matches ".csv".
        return name.size() >= ending.size() &&
               std::equal(
                   ending.begin(), ending.end(), name.end() - ending.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (endsWith(".csv")) {
        return QuestionFormat::Csv;
    }
    if (endsWith(".json")) {
        return QuestionFormat::Json;
    }
    if (endsWith(".xlsx")) {
        return QuestionFormat::Xlsx;
    }
    return std::nullopt;
}

ImportedQuestions readQuestionFile(std::string_view bytes, QuestionFormat format,
                                   text_formats::AssumedEncoding encoding,
                                   const WantedSheet& wantedSheet) {
    // A workbook is a ZIP package, not text, so decoding would spoil it; the encoding has no
    // effect here.
    if (format == QuestionFormat::Xlsx) {
        return readQuestionXlsx(bytes, wantedSheet);
    }
    const text_formats::DecodedText text = text_formats::decodeText(bytes, encoding);
    if (!text.failure.empty()) {
        ImportedQuestions refused;
        refused.problems.push_back(
            {text.line, text.column, 0, "",
             text.failure + (text.notUtf8 ? "; a file saved in Windows-1250 (a spreadsheet's "
                                            "plain CSV) is read with --encoding windows-1250"
                                          : ""),
             ""});
        return refused;
    }
    return format == QuestionFormat::Csv ? readQuestionCsv(text.utf8) : readQuestionJson(text.utf8);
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

}  // namespace qbank
