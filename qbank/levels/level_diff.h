#pragma once
// What replacing one list of question records with another changes, record by record: the
// comparison behind diff, import --dry-run and history. Pure: records in, changes out.
//
// Records are paired in three passes, each over the records the passes before left
// unpaired: by Number where that number occurs once on each side; then by content (every
// byte but Number equal), in file order; then by the same question text, in file order.
// A pair whose fields differ is changed; a pair whose place in the order is not that of the
// longest run of pairs kept in order is moved (so one record added at the top moves
// nothing); every other pair is unchanged. What is left unpaired is removed or added.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bank/records/question_record.h"
#include "qbank/formats/record_row.h"

namespace qbank {

enum class MatchRule { Number, Content, Question };
enum class ChangeKind { Added, Removed, Changed, Moved };

// "number", "content", "question"; "added", "removed", "changed", "moved".
const char* matchRuleName(MatchRule rule);
const char* changeKindName(ChangeKind kind);

// One field of a pair that differs, as export writes it (texts decoded from Windows-1250).
struct FieldChange {
    RowField field;
    std::string before;
    std::string after;
};

struct RecordChange {
    ChangeKind kind = ChangeKind::Added;
    // Places in file order, from 1; 0 on the side that has no such record.
    std::size_t oldPosition = 0;
    std::size_t newPosition = 0;
    // The record's Number and question text (the new ones, for a pair).
    std::uint32_t number = 0;
    std::string question;
    MatchRule rule = MatchRule::Number;  // for a pair
    bool moved = false;                  // a changed pair that is also out of order
    std::vector<FieldChange> fields;     // for a changed pair
};

struct LevelDiff {
    // The removed records in their old order, then the others in the new file's order.
    std::vector<RecordChange> changes;
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    std::size_t moved = 0;  // pairs out of order with no field changed
    std::size_t unchanged = 0;

    bool empty() const { return changes.empty(); }
    // The records that differ: added, removed, changed and moved.
    std::size_t differing() const { return added + removed + changed + moved; }
};

LevelDiff diffLevels(std::span<const bank::QuestionRecord> before,
                     std::span<const bank::QuestionRecord> after);

// "+12 −3 ~41 moved 2"
std::string diffSummary(const LevelDiff& diff);

}  // namespace qbank
