/*
 * Judges the records of the given levels one after another and collects the findings. One Linter
 * sees all levels of a run, so its maps of questions and numbers reach across levels and a record
 * is compared with those judged before it. Texts are compared by their comparisonText() key, but
 * quoted as UTF-8 decoded from Windows-1250. findings() comes last: it sorts the list by kind and
 * gives it away.
 */
#include "qbank/lint/bank_lint.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "qbank/text/comparison_text.h"
#include "text_formats/ascii_text.h"
#include "text_formats/windows1250.h"

namespace qbank {
namespace {

// The order carries meaning: index i becomes the name "answer i + 1" and the slot texts[i + 1] in
// judge().
constexpr std::array kAnswerFields{bank::record_field::AnswerText1, bank::record_field::AnswerText2,
                                   bank::record_field::AnswerText3,
                                   bank::record_field::AnswerText4};

std::string decoded(std::string_view bytes) {
    return text_formats::utf8FromWindows1250(bytes);
}

bool isBlankByte(std::uint8_t byte) {
    return byte == 0x20 || byte == 0xA0;  // space, no-break space
}

// The five bytes that Windows-1250 leaves undefined are as unprintable as a control.
bool isControlByte(std::uint8_t byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x83 || byte == 0x88 ||
           byte == 0x90 || byte == 0x98;
}

// `other` stays unset here; judge() and checkQuestion() fill it in for the findings that concern
// two records.
LintFinding makeFinding(LintKind kind, const RecordPlace& at, std::string field = {},
                        std::string quote = {}, std::string detail = {}) {
    LintFinding finding;
    finding.kind = kind;
    finding.at = at;
    finding.field = std::move(field);
    finding.quote = std::move(quote);
    finding.detail = std::move(detail);
    return finding;
}

// One text field of a record, with its comparison form.
struct RecordText {
    std::string field;  // "question", "answer 1"
    std::string_view bytes;
    // Filled by judge() before checkAnswers() and checkQuestion() read it; those two compare keys,
    // not bytes.
    std::string key;
};

class Linter {
  public:
    explicit Linter(const LintSettings& settings) : settings_(settings) {}

    void level(const LevelRecords& level) {
        std::uint64_t available = 0;
        std::uint64_t inPlay = 0;
        for (const PlacedRecord& placed : level.records) {
            const bank::QuestionRecord& record = placed.record;
            if (record.Status() == 1) {
                ++inPlay;
                available += record.Available() == 1 ? 1 : 0;
            }
            // A record skipped here also leaves no trace in questions_ and numbers_, so a later
            // record is not reported for repeating it.
            if (settings_.allRecords || record.Status() == 1) {
                judge(RecordPlace{level.level, placed.place, record.Number()}, record);
            }
        }
        // A level without records is reported too, as "0 of 0 available", unless minAvailable is
        // 0, which turns this finding off because the count is unsigned.
        if (available < settings_.minAvailable) {
            LintFinding finding =
                makeFinding(LintKind::FewAvailable, RecordPlace{level.level, 0, 0});
            finding.detail = std::to_string(available) + " of " + std::to_string(inPlay) +
                             " available, fewer than " + std::to_string(settings_.minAvailable);
            add(std::move(finding));
        }
    }

    // Call once, after the last level: the list is moved out of the Linter.
    std::vector<LintFinding> findings() {
        // Stable: within a kind the findings stay in the order they were met.
        std::stable_sort(
            findings_.begin(), findings_.end(),
            [](const LintFinding& a, const LintFinding& b) { return a.kind < b.kind; });
        return std::move(findings_);
    }

  private:
    // The first record of a question, and each other set of answers it was met with.
    struct Question {
        // The answers are keys in their order in the record, so the same four answers in another
        // order make another variant.
        struct Variant {
            std::array<std::string, 4> answers;
            RecordPlace first;
        };
        std::vector<Variant> variants;
    };

    void add(LintFinding finding) { findings_.push_back(std::move(finding)); }

    // Fills all five keys first, since the checks after the loop compare them with each other.
    // Slot 0 is the question and slots 1 to 4 the answers, so a slot's index is also the answer's
    // number.
    void judge(const RecordPlace& at, const bank::QuestionRecord& record) {
        std::array<RecordText, 5> texts;
        texts[0] = {"question", record.text(bank::record_field::QuestionText), {}};
        for (std::size_t i = 0; i < kAnswerFields.size(); ++i) {
            texts[i + 1] = {"answer " + std::to_string(i + 1), record.text(kAnswerFields[i]), {}};
        }
        for (RecordText& text : texts) {
            text.key = comparisonText(text.bytes);
            checkText(at, text);
        }
        checkAnswers(at, texts);
        const std::string question = decoded(texts[0].bytes);
        checkQuestion(at, texts, question);
        // try_emplace keeps the first holder of a number. With one number at places 2, 5 and 9 of
        // a level, the findings are at 5 and 9, and both name place 2.
        const auto [first, isNew] = numbers_.try_emplace(record.Number(), at);
        if (!isNew) {
            LintFinding finding = makeFinding(LintKind::SharedNumber, at, "question", question);
            finding.other = first->second;
            add(std::move(finding));
        }
    }

    void checkText(const RecordPlace& at, const RecordText& text) {
        const std::string quote = decoded(text.bytes);
        // A text without a key gets this finding in place of Blanks, but is still searched for
        // control characters below.
        if (text.key.empty()) {
            add(makeFinding(LintKind::EmptyText, at, text.field, quote,
                            text.bytes.empty() ? "empty" : "only blanks and marks"));
        } else {
            std::string where;
            const auto note = [&where](std::string_view what) {
                where += (where.empty() ? "" : ", ") + std::string(what);
            };
            const auto byteAt = [&text](std::size_t i) {
                return static_cast<std::uint8_t>(text.bytes[i]);
            };
            // byteAt(0) and byteAt(size - 1) need at least one byte; this branch counts on a key
            // that is not empty coming from a text that is not empty.
            const std::size_t size = text.bytes.size();
            if (isBlankByte(byteAt(0))) {
                note("leading");
            }
            // Starts at 1 because each byte is compared with the one before it, and stops at the
            // first pair, so "doubled" is noted once. Two blanks at the very start count both
            // ways: "leading, doubled".
            for (std::size_t i = 1; i < size; ++i) {
                if (isBlankByte(byteAt(i)) && isBlankByte(byteAt(i - 1))) {
                    note("doubled");
                    break;
                }
            }
            if (isBlankByte(byteAt(size - 1))) {
                note("trailing");
            }
            if (!where.empty()) {
                add(makeFinding(LintKind::Blanks, at, text.field, quote, where));
            }
        }
        std::string controls;
        // Every occurrence is listed, repeats included: a tab and a later byte 0x81 give "\x09
        // \x81". The cast to an unsigned type matters, since a plain char may be negative from
        // 0x80 up and would make a wrong index after the shift.
        for (const char byte : text.bytes) {
            const auto code = static_cast<std::uint8_t>(byte);
            if (isControlByte(code)) {
                controls += (controls.empty() ? "" : " ") + std::string("\\x") +
                            text_formats::kLowerHexDigits[code >> 4] +
                            text_formats::kLowerHexDigits[code & 0xF];
            }
        }
        if (!controls.empty()) {
            add(makeFinding(LintKind::ControlCharacter, at, text.field, quote, controls));
        }
    }

    // Each group of answers that read the same, once, named by the answers' numbers.
    void checkAnswers(const RecordPlace& at, const std::array<RecordText, 5>& texts) {
        // Marks answers already named in a group, so that a group of three is not reported again
        // from its second member. Answers with the keys a, b, a, a give one finding, "answers 1, 3
        // and 4", quoting answer 1.
        std::array<bool, 5> reported{};
        for (std::size_t i = 1; i < texts.size(); ++i) {
            // Empty answers are left out: checkText() has reported each of them, and two empty
            // ones are not called the same.
            if (reported[i] || texts[i].key.empty()) {
                continue;
            }
            std::vector<std::size_t> same{i};
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (!reported[j] && texts[j].key == texts[i].key) {
                    same.push_back(j);
                    reported[j] = true;
                }
            }
            if (same.size() > 1) {
                std::string field = "answers ";
                for (std::size_t k = 0; k < same.size(); ++k) {
                    field += (k == 0                 ? ""
                              : k + 1 == same.size() ? " and "
                                                     : ", ") +
                             std::to_string(same[k]);
                }
                add(makeFinding(LintKind::SameAnswers, at, field, decoded(texts[i].bytes)));
            }
        }
    }

    void checkQuestion(const RecordPlace& at, const std::array<RecordText, 5>& texts,
                       const std::string& question) {
        if (texts[0].key.empty()) {
            return;  // reported as empty; empty questions are not "the same question"
        }
        std::array<std::string, 4> answers;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            answers[i] = texts[i + 1].key;
        }
        // Say a question is met with answers A at place 1 and B at place 4. Place 4 is then
        // SameQuestion, pointing to 1. A later record with B is a Duplicate of 4, and one with new
        // answers C is SameQuestion, pointing to 1 again, as variants.front() is the question's
        // first record.
        auto [entry, isNew] = questions_.try_emplace(texts[0].key);
        std::vector<Question::Variant>& variants = entry->second.variants;
        if (isNew) {
            variants.push_back({std::move(answers), at});
            return;
        }
        const auto same =
            std::find_if(variants.begin(), variants.end(),
                         [&](const Question::Variant& v) { return v.answers == answers; });
        LintFinding finding =
            makeFinding(same != variants.end() ? LintKind::Duplicate : LintKind::SameQuestion, at,
                        "question", question);
        // Read before the push_back below, which may move the vector's elements and leaves `same`
        // invalid.
        finding.other = same != variants.end() ? same->first : variants.front().first;
        if (same == variants.end()) {
            variants.push_back({std::move(answers), at});
        }
        add(std::move(finding));
    }

    // A reference, so the settings must outlive the Linter; lintLevels() holds both for the whole
    // run.
    const LintSettings& settings_;
    std::vector<LintFinding> findings_;
    std::unordered_map<std::string, Question> questions_;
    std::unordered_map<std::uint32_t, RecordPlace> numbers_;
};

}  // namespace

// The order of `levels` decides which of two matching records is reported: the one in the later
// level points back to the earlier.
std::vector<LintFinding> lintLevels(const std::vector<LevelRecords>& levels,
                                    const LintSettings& settings) {
    Linter linter(settings);
    for (const LevelRecords& level : levels) {
        linter.level(level);
    }
    return linter.findings();
}

}  // namespace qbank
