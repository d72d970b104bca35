#include "qbank/formats/record_row.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "text_formats/ascii_text.h"
#include "text_formats/utf8_text.h"
#include "text_formats/windows1250.h"

namespace qbank {

using namespace text_formats;  // the formats these rows and listings are written in
namespace {

using bank::QuestionRecord;
using bank::ShortStringField;
namespace field = bank::record_field;

// In the order of kTextFields.
constexpr std::array<ShortStringField, 5> kTextLayout{field::QuestionText, field::AnswerText1,
                                                      field::AnswerText2, field::AnswerText3,
                                                      field::AnswerText4};

// A stretch of record bytes that belongs to no field.
struct ByteRange {
    std::size_t first;
    std::size_t end;  // one past the last
};

constexpr ByteRange kGap{2, 4};
constexpr ByteRange kSecondGap{263, 264};
constexpr ByteRange kTail{267, QuestionRecord::kSize};

// The raw stretches of a record whose texts have these lengths, in ascending order.
std::array<ByteRange, 8> rawRanges(const std::array<std::size_t, 5>& lengths) {
    std::array<ByteRange, 8> ranges{};
    ranges[0] = kGap;
    for (std::size_t i = 0; i < kTextLayout.size(); ++i) {
        const ShortStringField text = kTextLayout[i];
        ranges[1 + i] = {text.offset + 1 + lengths[i], text.offset + 1 + text.capacity};
    }
    ranges[6] = kSecondGap;
    ranges[7] = kTail;
    return ranges;
}

bool isRawByte(const std::array<ByteRange, 8>& ranges, std::size_t offset) {
    return std::any_of(ranges.begin(), ranges.end(), [offset](const ByteRange& range) {
        return offset >= range.first && offset < range.end;
    });
}

std::string rawOf(const QuestionRecord& record) {
    std::array<std::size_t, 5> lengths{};
    for (std::size_t i = 0; i < kTextLayout.size(); ++i) {
        lengths[i] = record.bytes()[kTextLayout[i].offset];
    }
    std::string raw;
    for (const ByteRange& range : rawRanges(lengths)) {
        std::size_t first = range.end;
        std::size_t last = range.first;
        for (std::size_t offset = range.first; offset < range.end; ++offset) {
            if (record.bytes()[offset] != 0) {
                first = std::min(first, offset);
                last = offset;
            }
        }
        if (first == range.end) {
            continue;
        }
        raw += (raw.empty() ? "" : " ") + std::to_string(first) + "=";
        for (std::size_t offset = first; offset <= last; ++offset) {
            raw.push_back(text_formats::kLowerHexDigits[record.bytes()[offset] >> 4]);
            raw.push_back(text_formats::kLowerHexDigits[record.bytes()[offset] & 0xF]);
        }
    }
    return raw;
}

// The text cut short for a message, so that a long wrong value does not flood the screen.
std::string quotedValue(std::string_view value) {
    constexpr std::size_t kShown = 24;
    if (value.size() <= kShown) {
        return "'" + std::string(value) + "'";
    }
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<std::uint8_t>(value[cut]) & 0xC0) == 0x80) {
        --cut;  // not inside a character
    }
    return "'" + std::string(value.substr(0, cut)) + "...'";
}

std::optional<std::uint64_t> decimal(std::string_view text, std::uint64_t max) {
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > max) {
            return std::nullopt;
        }
    }
    return value;
}

std::uint64_t integerField(const RecordRow& row, RowField which, std::uint64_t max,
                           std::vector<FieldProblem>& problems) {
    const std::string& text = row[which];
    const std::optional<std::uint64_t> value = decimal(text, max);
    if (!value) {
        problems.push_back({which, (text.empty() ? std::string("empty") : quotedValue(text)) +
                                       " is not a whole number from 0 to " + std::to_string(max)});
        return 0;
    }
    return *value;
}

std::string codePointName(char32_t character) {
    std::string digits;
    for (unsigned value = character; value != 0 || digits.size() < 4; value >>= 4) {
        digits.insert(digits.begin(), text_formats::kUpperHexDigits[value & 0xF]);
    }
    return "U+" + digits;
}

// Sets the text and returns its length; on a problem the field stays empty (length 0).
std::size_t textField(const RecordRow& row, std::size_t index, QuestionRecord& record,
                      std::vector<FieldProblem>& problems) {
    const RowField which = kTextFields[index];
    const ShortStringField layout = kTextLayout[index];
    const Windows1250Encoding encoded = windows1250FromUtf8(row[which]);
    switch (encoded.failure) {
        case Windows1250Encoding::Failure::InvalidUtf8:
            problems.push_back({which, "character " + std::to_string(encoded.characterNumber) +
                                           " is not valid UTF-8"});
            return 0;
        case Windows1250Encoding::Failure::Unmapped: {
            // The character itself helps to find it; a control is only named.
            const char32_t c = encoded.character;
            std::string shown;
            if (c >= 0xA0) {
                shown = " '";
                appendUtf8(shown, c);
                shown += "'";
            }
            problems.push_back({which, "character " + std::to_string(encoded.characterNumber) +
                                           " (" + codePointName(c) + shown +
                                           ") is not in Windows-1250"});
            return 0;
        }
        case Windows1250Encoding::Failure::None:
            break;
    }
    if (encoded.bytes.size() > layout.capacity) {
        problems.push_back({which, std::to_string(encoded.bytes.size()) +
                                       " characters, but the field holds " +
                                       std::to_string(layout.capacity)});
        return 0;
    }
    record.setText(layout, encoded.bytes);
    return encoded.bytes.size();
}

// Reads the runs of `raw` into the record; the first malformed run ends it with a problem.
// A byte within the characters of one of the texts, with the row's own text lengths.
bool isTextByte(const std::array<std::size_t, 5>& lengths, std::size_t offset) {
    for (std::size_t i = 0; i < kTextLayout.size(); ++i) {
        const std::size_t first = kTextLayout[i].offset + 1;
        if (offset >= first && offset < first + lengths[i]) {
            return true;
        }
    }
    return false;
}

void rawField(std::string_view raw, const std::array<std::size_t, 5>& lengths,
              QuestionRecord& record, std::vector<FieldProblem>& problems, std::size_t& replaced) {
    const auto refuse = [&problems](std::size_t run, std::string_view text, std::string why) {
        problems.push_back({RowField::Raw, "run " + std::to_string(run) + " " + quotedValue(text) +
                                               ": " + std::move(why)});
    };
    if (raw.empty()) {
        return;
    }
    const std::array<ByteRange, 8> ranges = rawRanges(lengths);
    std::size_t next = 0;  // the lowest offset the next run may start at
    std::size_t runNumber = 0;
    for (;;) {
        ++runNumber;
        const std::size_t blank = raw.find(' ');
        const std::string_view run = raw.substr(0, blank);
        const std::size_t equals = run.find('=');
        if (equals == std::string_view::npos) {
            refuse(runNumber, run, "not OFFSET=HEX (runs are separated by single blanks)");
            return;
        }
        const std::optional<std::uint64_t> offset =
            decimal(run.substr(0, equals), QuestionRecord::kSize - 1);
        if (!offset) {
            refuse(runNumber, run, "the offset is not a whole number from 0 to 279");
            return;
        }
        const std::string_view hex = run.substr(equals + 1);
        if (hex.empty() || hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), [](char c) {
                return text_formats::hexDigitValue(c) >= 0;
            })) {
            refuse(runNumber, run, "the bytes are not pairs of hexadecimal digits");
            return;
        }
        if (*offset < next) {
            refuse(runNumber, run, "runs must be in ascending order without overlap");
            return;
        }
        const std::size_t count = hex.size() / 2;
        if (*offset + count > QuestionRecord::kSize) {
            refuse(runNumber, run, "it reaches past byte 279");
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = *offset + i;
            if (isTextByte(lengths, at)) {
                // A text made longer now covers what was left beyond its old end: the edited
                // text wins, and the leftover goes.
                ++replaced;
                continue;
            }
            if (!isRawByte(ranges, at)) {
                refuse(runNumber, run,
                       "byte " + std::to_string(at) +
                           " belongs to a field (or to a text within its length)");
                return;
            }
            record.bytes()[at] =
                static_cast<std::uint8_t>(text_formats::hexDigitValue(hex[2 * i]) * 16 +
                                          text_formats::hexDigitValue(hex[2 * i + 1]));
        }
        next = *offset + count;
        if (blank == std::string_view::npos) {
            return;
        }
        raw.remove_prefix(blank + 1);
    }
}

}  // namespace

const char* rowFieldName(RowField which) {
    static constexpr std::array<const char*, kRowFieldCount> kNames{
        "status",  "number",  "question", "answer1",   "answer2",
        "answer3", "answer4", "extra",    "available", "raw"};
    return kNames[static_cast<std::size_t>(which)];
}

std::vector<std::string> recordProblems(const QuestionRecord& record) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < kTextLayout.size(); ++i) {
        const std::size_t length = record.bytes()[kTextLayout[i].offset];
        if (length > kTextLayout[i].capacity) {
            problems.push_back(std::string(rowFieldName(kTextFields[i])) + ": length byte " +
                               std::to_string(length) + " is above the field's capacity of " +
                               std::to_string(kTextLayout[i].capacity));
        }
    }
    return problems;
}

RecordRow rowFromRecord(const QuestionRecord& record) {
    RecordRow row;
    row[RowField::Status] = std::to_string(record.Status());
    row[RowField::Number] = std::to_string(record.Number());
    for (std::size_t i = 0; i < kTextFields.size(); ++i) {
        row[kTextFields[i]] = utf8FromWindows1250Exactly(record.text(kTextLayout[i]));
    }
    row[RowField::Extra] = std::to_string(record.Extra());
    row[RowField::Available] = std::to_string(static_cast<unsigned>(record.Available()));
    row[RowField::Raw] = rawOf(record);
    return row;
}

QuestionRecord recordFromRow(const RecordRow& row, std::vector<FieldProblem>& problems,
                             std::size_t* replacedLeftovers) {
    QuestionRecord record;
    record.setStatus(
        static_cast<std::uint16_t>(integerField(row, RowField::Status, 0xFFFF, problems)));
    record.setNumber(
        static_cast<std::uint32_t>(integerField(row, RowField::Number, 0xFFFFFFFF, problems)));
    std::array<std::size_t, 5> lengths{};
    for (std::size_t i = 0; i < kTextFields.size(); ++i) {
        lengths[i] = textField(row, i, record, problems);
    }
    record.setExtra(
        static_cast<std::uint16_t>(integerField(row, RowField::Extra, 0xFFFF, problems)));
    record.setAvailable(
        static_cast<std::uint8_t>(integerField(row, RowField::Available, 0xFF, problems)));
    std::size_t replaced = 0;
    rawField(row[RowField::Raw], lengths, record, problems, replaced);
    if (replacedLeftovers != nullptr) {
        *replacedLeftovers += replaced;
    }
    return record;
}

}  // namespace qbank
