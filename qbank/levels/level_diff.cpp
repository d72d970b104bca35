/*
 * Works in two stages: old and new records are first paired by index, then the pairs and the
 * leftovers are turned into a change list. The three passes share one Pairing and skip what it
 * already holds, so their order matters: a looser rule run first would take records that a
 * stricter one should match. The order check needs the finished pairing. Indices count from 0
 * until they are reported as positions, which count from 1.
 */
#include "qbank/levels/level_diff.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "text_formats/ascii_text.h"
#include "text_formats/windows1250.h"

namespace qbank {
namespace {

using bank::QuestionRecord;

// The largest size_t, which no record index reaches. It also ends the chain of links in inOrder.
constexpr std::size_t kUnpaired = static_cast<std::size_t>(-1);

// The two sides must be updated together: whoever sets oldOfNew[j] = i also sets oldPaired[i], so
// that no old record is given to two new ones.
struct Pairing {
    std::vector<std::size_t> oldOfNew;  // per new record: its old record, or kUnpaired
    std::vector<MatchRule> rule;        // per new record, when paired
    std::vector<bool> oldPaired;
};

// A number that repeats on either side does not tell which record is meant, so it is left to the
// later passes. With old numbers 5, 5, 7 and new numbers 5, 7, only 7 is paired here.
void pairByNumber(std::span<const QuestionRecord> before, std::span<const QuestionRecord> after,
                  Pairing& pairing) {
    std::unordered_map<std::uint32_t, std::size_t> oldCount, newCount, oldIndex;
    for (std::size_t i = 0; i < before.size(); ++i) {
        ++oldCount[before[i].Number()];
        // A repeated number overwrites the earlier index, which does no harm: the index is read
        // only where the count is 1.
        oldIndex[before[i].Number()] = i;
    }
    for (const QuestionRecord& record : after) {
        ++newCount[record.Number()];
    }
    for (std::size_t j = 0; j < after.size(); ++j) {
        const std::uint32_t number = after[j].Number();
        // A number missing from the old side is inserted here with count 0, so it fails the test.
        if (newCount[number] == 1 && oldCount[number] == 1) {
            const std::size_t i = oldIndex[number];
            pairing.oldOfNew[j] = i;
            pairing.rule[j] = MatchRule::Number;
            pairing.oldPaired[i] = true;
        }
    }
}

// Pairs the records left over whose keys are equal, the first old with the first new.
template <typename KeyOf>
void pairByKey(std::span<const QuestionRecord> before, std::span<const QuestionRecord> after,
               MatchRule rule, const KeyOf& keyOf, Pairing& pairing) {
    // Old indices are queued in ascending order under their key, so duplicates are handed out
    // first to first, and each at most once.
    std::map<std::string, std::deque<std::size_t>> waiting;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!pairing.oldPaired[i]) {
            waiting[keyOf(before[i])].push_back(i);
        }
    }
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (pairing.oldOfNew[j] != kUnpaired) {
            continue;
        }
        const auto found = waiting.find(keyOf(after[j]));
        if (found == waiting.end() || found->second.empty()) {
            continue;
        }
        const std::size_t i = found->second.front();
        found->second.pop_front();
        pairing.oldOfNew[j] = i;
        pairing.rule[j] = rule;
        pairing.oldPaired[i] = true;
    }
}

std::string contentKey(const QuestionRecord& record) {
    QuestionRecord copy = record;
    // Cleared in the copy, so that a record that was only renumbered still has the same key.
    copy.setNumber(0);
    return std::string(copy.bytes().begin(), copy.bytes().end());
}

// The stored bytes are compared without decoding. Records whose question texts are both empty have
// equal keys too.
std::string questionKey(const QuestionRecord& record) {
    return std::string(record.text(bank::record_field::QuestionText));
}

// Which new records (by index) belong to the longest run of pairs whose old records keep
// their order: the others were moved.
std::vector<bool> inOrder(const Pairing& pairing) {
    std::vector<std::size_t> paired;  // new indices of pairs, in new order
    for (std::size_t j = 0; j < pairing.oldOfNew.size(); ++j) {
        if (pairing.oldOfNew[j] != kUnpaired) {
            paired.push_back(j);
        }
    }
    // Longest increasing run of old indices: tails[k] is the pair ending the best run of
    // length k + 1 found so far.
    std::vector<std::size_t> tails;
    // For each pair, the one before it in the best run that ends there. The links are needed
    // because a later pair may replace an entry of tails, which then no longer spells out one run.
    std::vector<std::size_t> previous(paired.size(), kUnpaired);
    for (std::size_t p = 0; p < paired.size(); ++p) {
        const std::size_t old = pairing.oldOfNew[paired[p]];
        // Old indices 2, 0, 1 in new order: 2 starts a run, 0 replaces it as the smaller end of a
        // run of one, and 1 extends 0. The run 0, 1 is kept and the record with old index 2 counts
        // as moved. Old indices are distinct, so no ties arise.
        const auto at = std::lower_bound(tails.begin(), tails.end(), old,
                                         [&](std::size_t tail, std::size_t value) {
                                             return pairing.oldOfNew[paired[tail]] < value;
                                         });
        if (at != tails.begin()) {
            previous[p] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(p);
        } else {
            *at = p;
        }
    }
    std::vector<bool> kept(pairing.oldOfNew.size(), false);
    // Walks back from the end of the longest run. With no pairs at all the loop does not start.
    for (std::size_t p = tails.empty() ? kUnpaired : tails.back(); p != kUnpaired;
         p = previous[p]) {
        kept[paired[p]] = true;
    }
    return kept;
}

std::string hexOf(const QuestionRecord& record) {
    std::string hex;
    for (const std::uint8_t byte : record.bytes()) {
        hex += text_formats::kLowerHexDigits[byte >> 4];
        hex += text_formats::kLowerHexDigits[byte & 0xF];
    }
    return hex;
}

// Each field that differs, decoded as export writes it.
std::vector<FieldChange> fieldChanges(const QuestionRecord& before, const QuestionRecord& after) {
    std::vector<FieldChange> changes;
    // Equal records leave here, so that an empty list after the loop can only mean a difference
    // that no field shows.
    if (before == after) {
        return changes;
    }
    const RecordRow oldRow = rowFromRecord(before);
    const RecordRow newRow = rowFromRecord(after);
    for (std::size_t i = 0; i < kRowFieldCount; ++i) {
        if (oldRow.values[i] != newRow.values[i]) {
            changes.push_back({static_cast<RowField>(i), oldRow.values[i], newRow.values[i]});
        }
    }
    // Only a length byte above its field's capacity hides a difference from every field:
    // then the whole record is shown.
    if (changes.empty()) {
        changes.push_back({RowField::Raw, hexOf(before), hexOf(after)});
    }
    return changes;
}

std::string decodedQuestion(const QuestionRecord& record) {
    return text_formats::utf8FromWindows1250(record.text(bank::record_field::QuestionText));
}

}  // namespace

const char* matchRuleName(MatchRule rule) {
    switch (rule) {
        case MatchRule::Number:
            return "number";
        case MatchRule::Content:
            return "content";
        case MatchRule::Question:
            return "question";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

const char* changeKindName(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Added:
            return "added";
        case ChangeKind::Removed:
            return "removed";
        case ChangeKind::Changed:
            return "changed";
        case ChangeKind::Moved:
            return "moved";
    }
    return "";
}

LevelDiff diffLevels(std::span<const QuestionRecord> before,
                     std::span<const QuestionRecord> after) {
    // The rule given here is a filler, meaningful only once the record is paired.
    Pairing pairing{std::vector<std::size_t>(after.size(), kUnpaired),
                    std::vector<MatchRule>(after.size(), MatchRule::Number),
                    std::vector<bool>(before.size(), false)};
    pairByNumber(before, after, pairing);
    pairByKey(before, after, MatchRule::Content, contentKey, pairing);
    pairByKey(before, after, MatchRule::Question, questionKey, pairing);
    const std::vector<bool> kept = inOrder(pairing);

    LevelDiff diff;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!pairing.oldPaired[i]) {
            RecordChange removed;
            removed.kind = ChangeKind::Removed;
            removed.oldPosition = i + 1;
            removed.number = before[i].Number();
            removed.question = decodedQuestion(before[i]);
            diff.changes.push_back(std::move(removed));
            ++diff.removed;
        }
    }
    for (std::size_t j = 0; j < after.size(); ++j) {
        RecordChange change;
        change.newPosition = j + 1;
        change.number = after[j].Number();
        change.question = decodedQuestion(after[j]);
        const std::size_t i = pairing.oldOfNew[j];
        if (i == kUnpaired) {
            change.kind = ChangeKind::Added;
            ++diff.added;
            diff.changes.push_back(std::move(change));
            continue;
        }
        change.oldPosition = i + 1;
        change.rule = pairing.rule[j];
        // An unpaired record is also false in kept, but it has already left the loop as added.
        change.moved = !kept[j];
        change.fields = fieldChanges(before[i], after[j]);
        // A field change outranks a move: a pair with both is counted once, as changed, and keeps
        // its moved flag.
        if (!change.fields.empty()) {
            change.kind = ChangeKind::Changed;
            ++diff.changed;
        } else if (change.moved) {
            change.kind = ChangeKind::Moved;
            ++diff.moved;
        } else {
            // Counted but not listed, so an empty change list means that nothing differs.
            ++diff.unchanged;
            continue;
        }
        diff.changes.push_back(std::move(change));
    }
    return diff;
}

// The sign before the removed count is U+2212, not an ASCII hyphen. Changed pairs that are also
// out of order count under ~ and not under moved.
std::string diffSummary(const LevelDiff& diff) {
    return "+" + std::to_string(diff.added) + " \u2212" + std::to_string(diff.removed) + " ~" +
           std::to_string(diff.changed) + " moved " + std::to_string(diff.moved);
}

}  // namespace qbank
