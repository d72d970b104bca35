// Any bytes as a file to import, CSV or JSON, taken as UTF-8 or Windows-1250 when it has no
// byte-order mark (the first byte chooses both): the reader never fails
// other than by reporting problems, and what it accepts is written out and read back as the
// very same records. Read as a pack as well (pack_reading_check.h).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "pack_reading_check.h"
#include "qbank/formats/question_file.h"
#include "qbank/formats/record_row.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto format = data[0] % 2 == 0 ? qbank::QuestionFormat::Csv : qbank::QuestionFormat::Json;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto encoding = (data[0] & 2) == 0 ? text_formats::AssumedEncoding::Utf8
                                             : text_formats::AssumedEncoding::Windows1250;
    const qbank::ImportedQuestions imported = qbank::readQuestionFile(bytes, format, encoding);
    checkPackReading(bytes, format, encoding, {}, imported);
    if (!imported.problems.empty()) {
        return 0;
    }
    FUZZ_CHECK(imported.records.size() <= qbank::kMaxImportedRecords);
    std::vector<qbank::RecordRow> rows;
    for (const bank::QuestionRecord& record : imported.records) {
        FUZZ_CHECK(qbank::recordProblems(record).empty());
        rows.push_back(qbank::rowFromRecord(record));
    }
    const qbank::ImportedQuestions again = qbank::readQuestionFile(
        format == qbank::QuestionFormat::Csv ? qbank::writeQuestionCsv(rows)
                                             : qbank::writeQuestionJson(rows, "dane500.dat"),
        format);
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.records == imported.records);
    return 0;
}
