#pragma once
// What a question file's reader promises of a pack (add's file, whose header may leave out
// number, status, available and raw), whatever the bytes: every file that an import takes is
// a pack of the same records, and a pack's records without a number are the ones it names,
// each still numbered 0.
#include <string_view>

#include "fuzz_check.h"
#include "qbank/formats/question_file.h"

inline void checkPackReading(std::string_view bytes, qbank::QuestionFormat format,
                             text_formats::AssumedEncoding encoding,
                             const qbank::WantedSheet& sheet,
                             const qbank::ImportedQuestions& asImport) {
    const qbank::ImportedQuestions pack =
        qbank::readQuestionFile(bytes, format, encoding, sheet, qbank::RowColumns::Pack);
    if (asImport.problems.empty()) {
        FUZZ_CHECK(pack.problems.empty());
        FUZZ_CHECK(pack.records == asImport.records);
        FUZZ_CHECK(pack.unnumbered.empty());
    }
    if (!pack.problems.empty()) {
        return;
    }
    FUZZ_CHECK(pack.records.size() <= qbank::kMaxImportedRecords);
    for (std::size_t i = 0; i < pack.unnumbered.size(); ++i) {
        FUZZ_CHECK(pack.unnumbered[i] < pack.records.size());
        FUZZ_CHECK(i == 0 || pack.unnumbered[i - 1] < pack.unnumbered[i]);
        FUZZ_CHECK(pack.records[pack.unnumbered[i]].Number() == 0);
    }
}
