/*
 * Plans adding a pack to a level without changing the bank: numbers the records that came without
 * one and gathers refusals as messages, so one run reports them all. A single planner object holds
 * references to the bank, the level and the pack's name, and its passes write into the same result
 * one after another. They share one way of placing records: the pack's record at index i stands at
 * place held_ + 1 + i of the level, so a place above held_ there means a pack's record.
 */
#include "qbank/lint/pack_addition.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "qbank/formats/question_file.h"
#include "qbank/lint/lint_report.h"
#include "qbank/text/terminal_text.h"
#include "text_formats/windows1250.h"

namespace qbank {
namespace {

constexpr std::size_t kQuoteCharacters = 40;

std::string quoteOf(const bank::QuestionRecord& record) {
    // Converted to UTF-8 before the cut, because shortQuote counts UTF-8 characters; terminalText
    // then works on the cut text alone.
    const std::string question =
        text_formats::utf8FromWindows1250(record.text(bank::record_field::QuestionText));
    return "\"" + terminalText(shortQuote(question, kQuoteCharacters)) + "\"";
}

std::string bankPlace(const std::string& level, std::uint64_t place, std::uint32_t number) {
    return level + " #" + std::to_string(place) + " number " + std::to_string(number);
}

class Addition {
  public:
    // Keeps references, so the three arguments must outlive the object. A level that the bank
    // lacks leaves held_ at 0, and the pack's places then start at 1.
    Addition(const std::vector<LevelRecords>& bank, const std::string& level,
             const std::string& packName)
        : bank_(bank), level_(level), packName_(packName) {
        for (const LevelRecords& each : bank) {
            if (each.level == level) {
                held_ = each.records.size();
            }
        }
    }

    // Numbers the records whose indexes are in `unnumbered`; each index must be below
    // added.size(). Numbers already in the pack are checked but kept, even when they clash.
    void number(PackAddition& addition, const std::vector<std::size_t>& unnumbered) {
        std::vector<bool> given(addition.added.size(), true);
        for (const std::size_t index : unnumbered) {
            given[index] = false;
        }
        // Each number in use, and the first record that has it (named only when needed).
        std::unordered_map<std::uint32_t, RecordPlace> used;
        std::uint32_t highest = 0;
        for (const LevelRecords& each : bank_) {
            for (const PlacedRecord& placed : each.records) {
                const std::uint32_t number = placed.record.Number();
                // try_emplace keeps the first holder of a number, so a number repeated inside the
                // bank itself is passed over here without a message.
                used.try_emplace(number, RecordPlace{each.level, placed.place, number});
                highest = std::max(highest, number);
            }
        }
        // The whole pack's own numbers are taken in before any is handed out. With 50 the highest
        // in the bank and a pack of (none, 60), the first record gets 61, not 51, and 60 stays
        // free for the second.
        for (std::size_t i = 0; i < addition.added.size(); ++i) {
            const std::uint32_t number = addition.added[i].Number();
            if (!given[i]) {
                continue;
            }
            highest = std::max(highest, number);
            const auto [at, isNew] =
                used.try_emplace(number, RecordPlace{level_, held_ + 1 + i, number});
            if (!isNew) {
                addition.problems.push_back(packPlace(i) + " " + quoteOf(addition.added[i]) +
                                            ": number " + std::to_string(number) +
                                            " is in use already, by " +
                                            placeOf(at->second, addition));
            }
        }
        if (unnumbered.empty()) {
            return;
        }
        constexpr std::uint32_t kMaxNumber = std::numeric_limits<std::uint32_t>::max();
        // Subtracting avoids the wrap that highest + size could suffer. With highest at 4294967293
        // two numbers are left: two records pass, three are refused, and then none is numbered and
        // firstNumber and lastNumber stay 0.
        if (kMaxNumber - highest < unnumbered.size()) {
            addition.problems.push_back(std::to_string(unnumbered.size()) +
                                        " records without a number, and above the "
                                        "highest number in use, " +
                                        std::to_string(highest) +
                                        ", too few are left; give them numbers in " + packName_);
            return;
        }
        addition.firstNumber = highest + 1;
        for (const std::size_t index : unnumbered) {
            addition.added[index].setNumber(++highest);
        }
        addition.lastNumber = highest;
    }

    // A level filled exactly to the limit passes. A level over it only adds a message; the other
    // passes still run.
    void limit(PackAddition& addition) const {
        const std::size_t after = held_ + addition.added.size();
        if (after > kMaxImportedRecords) {
            addition.problems.push_back("level " + level_ + " holds " + std::to_string(held_) +
                                        " records and " + packName_ + " adds " +
                                        std::to_string(addition.added.size()) + ": " +
                                        std::to_string(after) + ", more than the " +
                                        std::to_string(kMaxImportedRecords) + " a level holds");
        }
    }

    // Lint's own comparison, over the bank with the pack after the level's records: a finding
    // at a pack's record is a question the bank or the pack holds already.
    void duplicates(PackAddition& addition) const {
        std::vector<LevelRecords> levels = bank_;
        LevelRecords packed{level_, {}};
        for (std::size_t i = 0; i < addition.added.size(); ++i) {
            packed.records.push_back({held_ + 1 + i, addition.added[i]});
        }
        // The pack goes in as a second entry with the same level name, behind the bank's, in a
        // copy, so bank_ stays as it was.
        levels.push_back(std::move(packed));
        for (const LintFinding& finding : lintLevels(levels, LintSettings{false, 0})) {
            const bool same = finding.kind == LintKind::Duplicate;
            // Drops findings of other kinds, those at the bank's own records (another level, or a
            // place up to held_) and those that name no second record to point to.
            if ((!same && finding.kind != LintKind::SameQuestion) || finding.at.level != level_ ||
                finding.at.place <= held_ || !finding.other) {
                continue;
            }
            // Undoes the placing: with held_ at 500, place 503 is index 2, shown as "record 3".
            const std::size_t index = finding.at.place - held_ - 1;
            addition.duplicates.push_back(
                packPlace(index) + " " + quoteOf(addition.added[index]) +
                ": the same question as " + placeOf(*finding.other, addition) +
                (same ? ", with the same answers" : ", with other answers"));
        }
    }

  private:
    std::string packPlace(std::size_t index) const {
        return packName_ + " record " + std::to_string(index + 1);
    }

    // A record that lint names: the bank's, or one of the pack's placed after the level.
    std::string placeOf(const RecordPlace& place, const PackAddition& addition) const {
        // The level is compared too, since another level may well have bank records at places
        // above held_.
        if (place.level == level_ && place.place > held_) {
            const std::size_t index = place.place - held_ - 1;
            return packPlace(index) + " " + quoteOf(addition.added[index]);
        }
        // A level's records are placed 1, 2, ... in file order.
        std::string quote;
        // If no record stands at that place, the quote stays empty and the message gives the place
        // alone.
        for (const LevelRecords& each : bank_) {
            if (each.level == place.level && place.place >= 1 &&
                place.place <= each.records.size()) {
                quote = " " + quoteOf(each.records[place.place - 1].record);
            }
        }
        return bankPlace(place.level, place.place, place.number) + quote;
    }

    const std::vector<LevelRecords>& bank_;
    const std::string& level_;
    const std::string& packName_;
    std::size_t held_ = 0;
};

}  // namespace

PackAddition planPackAddition(const std::vector<LevelRecords>& bank, const std::string& level,
                              std::vector<bank::QuestionRecord> pack,
                              const std::vector<std::size_t>& unnumbered,
                              const std::string& packName) {
    PackAddition addition;
    addition.added = std::move(pack);
    Addition planner(bank, level, packName);
    planner.limit(addition);
    // Runs before duplicates, which copies the records: the copies then carry the numbers given
    // here.
    planner.number(addition, unnumbered);
    planner.duplicates(addition);
    return addition;
}

}  // namespace qbank
