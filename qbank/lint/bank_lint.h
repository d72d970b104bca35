#pragma once
// What qbank lint finds in the records of some levels: the content as a quiz maintainer sees
// it (the same question twice, answers that are not four, stray blanks, a number on two
// records, a level running out), not the bytes that check and status look at. Pure: the
// records come in, the findings go out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/records/question_record.h"
#include "qbank/lint/lint_kinds.h"

namespace qbank {

// A record of a level's file: its place in the file (from 1, as show counts) and its bytes.
struct PlacedRecord {
    std::uint64_t place = 0;
    bank::QuestionRecord record;
};

struct LevelRecords {
    std::string level;  // "500"
    std::vector<PlacedRecord> records;
};

struct RecordPlace {
    std::string level;
    std::uint64_t place = 0;  // 0 for a finding of the whole level
    std::uint32_t number = 0;
};

struct LintFinding {
    LintKind kind = LintKind::Duplicate;
    RecordPlace at;
    // The field it is about: "question", "answer 2"; "answers 2 and 4" for same-answers;
    // empty for a finding of the whole record or level.
    std::string field;
    std::string quote;   // the text it is about, UTF-8 (the question for a finding of two records)
    std::string detail;  // "leading, doubled", "\x09", "1 of 3 available", ...
    std::optional<RecordPlace> other;  // the earlier record of a duplicate or a shared number
};

struct LintSettings {
    bool allRecords = false;  // judge records whose Status is not 1 as well
    std::uint64_t minAvailable = 10;
};

// The findings in the order of kLintKinds, then of the levels as given, then of place. A
// record is compared with the records before it (earlier levels, then earlier places), and
// the later of two is the one reported. Available questions are counted among the records
// whose Status is 1, whatever `allRecords` says: the quiz never asks the others.
std::vector<LintFinding> lintLevels(const std::vector<LevelRecords>& levels,
                                    const LintSettings& settings);

}  // namespace qbank
