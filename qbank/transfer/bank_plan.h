#pragma once
// A whole bank's file (question_bank_file.h) planned against the bank: every level of it read
// and checked, and compared with its level's file, before anything is shown or written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bank/protocols/level_plan.h"
#include "bank/records/question_record.h"
#include "qbank/levels/bank_file_target.h"
#include "qbank/levels/level_diff.h"
#include "qbank/text/refusal.h"
#include "qbank/transfer/import_options.h"
#include "qbank/transfer/import_source.h"

namespace qbank {

// One level of the file, beside what its level's file holds now.
struct LevelPlan {
    BankFileTarget target;
    std::vector<bank::QuestionRecord> before;
    std::vector<bank::QuestionRecord> after;
    bool exists = false;
    bank::PlannedLevel planned;  // what the level's file held when `before` was read
    LevelDiff diff;
    bool changes = false;  // the file's bytes would change
};

struct BankPlan {
    std::string fileName;  // as messages name it
    std::vector<LevelPlan> levels;
};

// A question that left one level and came to another: the same number and the same content.
struct LevelMove {
    const LevelPlan* from = nullptr;
    std::size_t fromPosition = 0;  // from 1
    const LevelPlan* to = nullptr;
    std::size_t toPosition = 0;
    std::uint32_t number = 0;
    std::string question;
};

// The file read and every level of it checked and compared; refused, with every problem,
// when any level has one.
OrRefusal<BankPlan> planBank(const ImportOptions& options, SourceUse use);

// Removed records of one level paired with added records of another: by a Number that is
// removed once and added once, then by content in level order.
std::vector<LevelMove> movesBetweenLevels(const BankPlan& plan);

// Whether any level's file would change.
bool anyChange(const BankPlan& plan);

}  // namespace qbank
