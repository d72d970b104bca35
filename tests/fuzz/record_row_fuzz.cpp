// Any bytes as a record, cut or padded with zeros to 280: one that an export can carry comes
// back from its CSV and its JSON row byte for byte; one it cannot carry is refused with a
// reason. A text that is exactly a spreadsheet's error value ("#N/A") is refused from a CSV
// file, which may have passed through a spreadsheet, and comes back from JSON.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_reach.h"
#include "qbank/formats/question_file.h"
#include "qbank/formats/record_row.h"
#include "qbank/formats/spreadsheet_text.h"

namespace {

fuzz::Reach otherSizes("inputs-not-of-280-bytes");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input is used: the mutations that change the length still change the record.
    bank::QuestionRecord record;
    std::memset(record.bytes().data(), 0, bank::QuestionRecord::kSize);
    std::memcpy(record.bytes().data(), data, std::min(size, bank::QuestionRecord::kSize));
    if (size != bank::QuestionRecord::kSize) otherSizes.count();
    if (!qbank::recordProblems(record).empty()) {
        return 0;
    }
    const std::vector<qbank::RecordRow> rows{qbank::rowFromRecord(record)};
    std::vector<qbank::FieldProblem> errorValues;
    qbank::refuseSpreadsheetErrors(rows[0], errorValues);
    for (const qbank::QuestionFormat format :
         {qbank::QuestionFormat::Csv, qbank::QuestionFormat::Json}) {
        const qbank::ImportedQuestions back = qbank::readQuestionFile(
            format == qbank::QuestionFormat::Csv ? qbank::writeQuestionCsv(rows)
                                                 : qbank::writeQuestionJson(rows, "dane500.dat"),
            format);
        if (format == qbank::QuestionFormat::Csv && !errorValues.empty()) {
            FUZZ_CHECK(!back.problems.empty());
            continue;
        }
        FUZZ_CHECK(back.problems.empty());
        FUZZ_CHECK(back.records.size() == 1 && back.records[0] == record);
    }
    return 0;
}
