// Any bytes as an .xlsx file to import: the reader (zip directory, inflate, the workbook's
// parts, the sheet named for level 500 or the only one) never fails other than by reporting
// problems, and what it accepts is written out and read back as the very same records. Read
// as a pack as well (pack_reading_check.h).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "pack_reading_check.h"
#include "qbank/formats/question_file.h"
#include "qbank/formats/record_row.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qbank::WantedSheet levelSheet{"dane500.dat", ""};
    const qbank::ImportedQuestions imported = qbank::readQuestionFile(
        bytes, qbank::QuestionFormat::Xlsx, text_formats::AssumedEncoding::Utf8, levelSheet);
    checkPackReading(bytes, qbank::QuestionFormat::Xlsx, text_formats::AssumedEncoding::Utf8,
                     levelSheet, imported);
    if (!imported.problems.empty()) {
        return 0;
    }
    FUZZ_CHECK(imported.records.size() <= qbank::kMaxImportedRecords);
    std::vector<qbank::RecordRow> rows;
    for (const bank::QuestionRecord& record : imported.records) {
        rows.push_back(qbank::rowFromRecord(record));
    }
    const qbank::ImportedQuestions again = qbank::readQuestionFile(
        qbank::writeQuestionXlsx(rows, "dane500.dat"), qbank::QuestionFormat::Xlsx,
        text_formats::AssumedEncoding::Utf8, levelSheet);
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.records == imported.records);
    return 0;
}
