// The JSON form of a level's records.
#include <algorithm>
#include <array>

#include "qbank/formats/imported_rows.h"
#include "qbank/formats/question_bank_file.h"
#include "qbank/formats/question_file.h"
#include "text_formats/json_reader.h"
#include "text_formats/json_text.h"
#include "text_formats/text_encoding.h"

namespace qbank {

using namespace text_formats;  // the formats these rows and listings are written in
namespace {

using Kind = JsonValue::Kind;

// Multiplies the limit on JSON values in readBankJson, as a bank's file holds the rows of many
// levels.
constexpr std::size_t kPrizeLevelCount = 15;

// The order is the order of the texts in "answers", for writing and for reading, and the size is
// the number of answers that readRow demands.
constexpr std::array<RowField, 4> kAnswerFields{RowField::Answer1, RowField::Answer2,
                                                RowField::Answer3, RowField::Answer4};

// The keys of a row, in the order they are written, and the kind each must have.
struct RowKey {
    const char* name;
    Kind kind;
    RowField field;  // the first, for the answers
};
// readRow picks values by their position in this table (found[0] is "number", found[4] is
// "answers"), so a key that is moved or inserted here must be moved there too. writeRow spells the
// same keys out by itself and has to agree.
constexpr std::array<RowKey, 7> kRowKeys{{{"number", Kind::Number, RowField::Number},
                                          {"status", Kind::Number, RowField::Status},
                                          {"available", Kind::Number, RowField::Available},
                                          {"question", Kind::String, RowField::Question},
                                          {"answers", Kind::Array, RowField::Answer1},
                                          {"extra", Kind::Number, RowField::Extra},
                                          {"raw", Kind::String, RowField::Raw}}};

// Appends one row's object to `json`, without a comma or line break around it; writeQuestionJson
// and writeBankJson put those in front of each row.
void writeRow(const RecordRow& row, std::string& json) {
    // The integers are decimal digits already.
    json += "{\"number\":" + row[RowField::Number] + ",\"status\":" + row[RowField::Status] +
            ",\"available\":" + row[RowField::Available] +
            ",\"question\":" + jsonString(row[RowField::Question]) + ",\"answers\":[";
    for (std::size_t i = 0; i < kAnswerFields.size(); ++i) {
        json += (i == 0 ? "" : ",") + jsonString(row[kAnswerFields[i]]);
    }
    json +=
        "],\"extra\":" + row[RowField::Extra] + ",\"raw\":" + jsonString(row[RowField::Raw]) + "}";
}

// Reads one object with "questions" and perhaps "file" into an ImportedQuestions that must outlive
// the reader. It serves both a level's own file and each item of a bank's "levels". Problems are
// collected in the result instead of ending the reading at the first one, so they stand in the
// order of the checks, and the callers sort them by place afterwards.
class RowReader {
  public:
    // A JSON file is no spreadsheet's: its texts are taken as they are.
    explicit RowReader(ImportedQuestions& result, RowColumns rule = RowColumns::Export)
        : result_(result), rows_(result, false), rule_(rule) {}

    // Goes through the top keys first and reads the rows after them, so "file" and "questions" may
    // come in either order.
    void readTop(const JsonValue& top) {
        if (top.kind != Kind::Object) {
            problem(top, 0, "",
                    std::string("the file must hold an object with \"questions\", not ") +
                        jsonKindName(top.kind));
            return;
        }
        const JsonValue* questions = nullptr;
        bool sawFile = false;
        for (const JsonMember& member : top.members) {
            if (member.key == "questions") {
                if (questions != nullptr) {
                    // The first "questions" is kept and the second is not read, so its rows cause
                    // no further problems.
                    problem(member.value, 0, "", "\"questions\" given twice");
                    continue;
                }
                questions = &member.value;
            } else if (member.key == "file") {
                if (sawFile) {
                    problem(member.value, 0, "", "\"file\" given twice");
                } else if (member.value.kind != Kind::String) {
                    problem(member.value, 0, "",
                            std::string("\"file\" must be a string, not ") +
                                jsonKindName(member.value.kind));
                } else {
                    result_.fileName = member.value.text;
                }
                // Set for a "file" of the wrong kind too, so that another one after it is still
                // told as given twice.
                sawFile = true;
            } else {
                problem(member.value, 0, "", "unknown key \"" + member.key + "\"");
            }
        }
        if (questions == nullptr) {
            problem(top, 0, "", "the key \"questions\" is missing");
            return;
        }
        if (questions->kind != Kind::Array) {
            problem(*questions, 0, "",
                    std::string("\"questions\" must be an array, not ") +
                        jsonKindName(questions->kind));
            return;
        }
        for (const JsonValue& item : questions->items) {
            // Asked before each row is read: it gives the record's number for messages, or nothing
            // when no further record is to be taken. The rows after that point are then left
            // unread.
            const std::optional<std::size_t> recordNumber =
                rows_.next({.line = item.line, .column = item.column});
            if (!recordNumber) {
                break;
            }
            readRow(item, *recordNumber);
        }
    }

  private:
    void problem(const JsonValue& at, std::size_t record, std::string field, std::string message) {
        result_.problems.push_back({.line = at.line,
                                    .column = at.column,
                                    .record = record,
                                    .field = std::move(field),
                                    .message = std::move(message)});
    }

    // Checks the shape of one row completely before any of its values is used. Each mismatch is
    // recorded and clears `usable`, so one pass tells all the unknown, repeated, wrongly typed and
    // missing keys of the row.
    void readRow(const JsonValue& item, std::size_t record) {
        if (item.kind != Kind::Object) {
            problem(item, record, "",
                    std::string("a record must be an object, not ") + jsonKindName(item.kind));
            return;
        }
        std::array<const JsonValue*, kRowKeys.size()> found{};
        bool usable = true;
        for (const JsonMember& member : item.members) {
            std::size_t key = 0;
            // Ends at the table's size for a key that is not in it, which the next test relies on.
            while (key < kRowKeys.size() && member.key != kRowKeys[key].name) {
                ++key;
            }
            if (key == kRowKeys.size()) {
                problem(member.value, record, "", "unknown key \"" + member.key + "\"");
                usable = false;
            } else if (found[key] != nullptr) {
                // Only a value that was accepted counts as the first one. With "number":"x" and
                // then "number":5, the first is told as the wrong kind and the second is stored
                // without a message; the row is refused all the same.
                problem(member.value, record, member.key, "given twice");
                usable = false;
            } else if (member.value.kind != kRowKeys[key].kind) {
                problem(member.value, record, member.key,
                        std::string("must be ") + jsonKindName(kRowKeys[key].kind) + ", not " +
                            jsonKindName(member.value.kind));
                usable = false;
            } else {
                found[key] = &member.value;
            }
        }
        for (std::size_t key = 0; key < kRowKeys.size(); ++key) {
            // A key that is present but had the wrong kind also has no entry in `found`; hasKey
            // keeps it from being told as missing as well. Under the Pack rule, the keys that
            // packMayLeaveOut allows may be absent.
            if (found[key] == nullptr && !hasKey(item, kRowKeys[key].name) &&
                !(rule_ == RowColumns::Pack && packMayLeaveOut(kRowKeys[key].field))) {
                problem(item, record, "",
                        std::string("the key \"") + kRowKeys[key].name + "\" is missing");
                usable = false;
            }
        }
        // Position 4 of kRowKeys is "answers". The count is checked before the kinds, so an array
        // of three tells its size and not the kinds of its items.
        const JsonValue* answers = found[4];
        if (answers != nullptr) {
            if (answers->items.size() != kAnswerFields.size()) {
                problem(*answers, record, "answers",
                        std::to_string(answers->items.size()) + " answers, but a record has 4");
                usable = false;
            } else {
                for (const JsonValue& answer : answers->items) {
                    if (answer.kind != Kind::String) {
                        problem(answer, record, "answers",
                                std::string("an answer must be a string, not ") +
                                    jsonKindName(answer.kind));
                        usable = false;
                    }
                }
            }
        }
        // Past this point the values found have the right kind, and "answers", where given, holds
        // four strings. Their contents are not checked here.
        if (!usable) {
            return;
        }

        // Where each field's value stands, for messages.
        std::array<const JsonValue*, kRowFieldCount> at{};
        // From here on values are looked up by RowField and no longer by position in kRowKeys; the
        // two orders need not be the same.
        at[static_cast<std::size_t>(RowField::Number)] = found[0];
        at[static_cast<std::size_t>(RowField::Status)] = found[1];
        at[static_cast<std::size_t>(RowField::Available)] = found[2];
        at[static_cast<std::size_t>(RowField::Question)] = found[3];
        for (std::size_t i = 0; i < kAnswerFields.size(); ++i) {
            at[static_cast<std::size_t>(kAnswerFields[i])] = &answers->items[i];
        }
        at[static_cast<std::size_t>(RowField::Extra)] = found[5];
        at[static_cast<std::size_t>(RowField::Raw)] = found[6];
        // A key that a pack left out stands for its field's value in a new question, and
        // has no problem to place.
        RowColumnMap given = exportColumns();
        // The lambda below dereferences at[field] without a test, so a field without a value must
        // lose its column in the map first.
        for (std::size_t i = 0; i < kRowFieldCount; ++i) {
            if (at[i] == nullptr) {
                given.columnOf[i].reset();
            }
        }
        // In the export layout the column's position is the field's own, so the index serves for
        // `at` directly. Numbers are passed on as the text the parser kept; nothing is converted
        // here.
        const RecordRow row = rowFromColumns(
            given, [&at](std::size_t field) -> const std::string& { return at[field]->text; });
        // No field problems are known beforehand, hence the empty list. The callback gives a
        // field's place in the file, and the last argument says whether the row gave a number at
        // all.
        rows_.add(
            row, {},
            [&at, &item](RowField field) {
                // A field that was left out has no place of its own, so the start of its record
                // stands in for it.
                const JsonValue* value = at[static_cast<std::size_t>(field)];
                return value != nullptr ? ImportProblem{.line = value->line, .column = value->column}
                                        : ImportProblem{.line = item.line, .column = item.column};
            },
            at[static_cast<std::size_t>(RowField::Number)] != nullptr);
    }

    // Looks at the keys alone, whatever their values are, unlike `found`, which holds accepted
    // values.
    static bool hasKey(const JsonValue& object, std::string_view key) {
        for (const JsonMember& member : object.members) {
            if (member.key == key) {
                return true;
            }
        }
        return false;
    }

    ImportedQuestions& result_;
    ImportedRows rows_;
    RowColumns rule_;
};

}  // namespace

// The line break or comma goes before each row, so the last one has no comma after it. Without
// rows the result is still valid JSON: an opening bracket, a line break and the closing bracket.
std::string writeQuestionJson(std::span<const RecordRow> rows, std::string_view fileName) {
    std::string json = "{\"file\":" + jsonString(fileName) + ",\"questions\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        json += (i == 0 ? "\n" : ",\n");
        writeRow(rows[i], json);
    }
    json += "\n]}\n";
    return json;
}

// Each item of "levels" has the form that writeQuestionJson gives a whole file, which is why
// RowReader can read both.
std::string writeBankJson(std::span<const LevelRows> levels) {
    std::string json = "{\"levels\":[";
    for (std::size_t level = 0; level < levels.size(); ++level) {
        json += std::string(level == 0 ? "\n" : ",\n") +
                "{\"file\":" + jsonString(levels[level].fileName) + ",\"questions\":[";
        const std::vector<RecordRow>& rows = levels[level].rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            json += (i == 0 ? "\n" : ",\n");
            writeRow(rows[i], json);
        }
        json += "\n]}";
    }
    json += "\n]}\n";
    return json;
}

namespace {

// Record and field stay unset, as the problem belongs to the bank's file and not to a row.
void addFileProblem(ImportedBank& bank, std::size_t line, std::size_t column,
                    std::string message) {
    bank.problems.push_back({.line = line, .column = column, .message = std::move(message)});
}

// The top object's "levels"; every other key is a problem of the file.
const JsonValue* levelsOf(const JsonValue& top, ImportedBank& bank) {
    const JsonValue* levels = nullptr;
    if (top.kind != Kind::Object) {
        // No problem is added here: readBankJson reports a null result itself, with the form that
        // the file must have.
        return nullptr;
    }
    for (const JsonMember& member : top.members) {
        // The second "levels" fails this test too and is told as given twice, while the first
        // stays in use.
        if (member.key == "levels" && levels == nullptr) {
            levels = &member.value;
        } else {
            addFileProblem(bank, member.value.line, member.value.column,
                           member.key == "levels" ? "\"levels\" given twice"
                                                  : "unknown key \"" + member.key +
                                                        "\"; a bank's file holds \"levels\"");
        }
    }
    return levels;
}

// One item of "levels", added to the bank unless it names no prize level's file.
void readBankLevel(const JsonValue& item, ImportedBank& bank) {
    ImportedLevel level;
    // The rule is left at Export, so a level in a bank must give every key of each row.
    RowReader(level.questions).readTop(item);
    std::stable_sort(level.questions.problems.begin(), level.questions.problems.end(),
                     [](const ImportProblem& a, const ImportProblem& b) {
                         // Problems with the same line and column keep the order in which they
                         // were found, as the sort is stable.
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    // A reference into `level`, so it must not be used after the level is moved into the bank
    // below.
    const std::optional<std::string>& named = level.questions.fileName;
    level.fileName = named ? prizeLevelFileOf(*named) : std::string();
    level.place = named ? *named : std::string();
    // An item that is no object passes on instead: readTop has already recorded that in the
    // level's own problems, and the level is added with an empty file name to keep them. An object
    // without a usable "file" is dropped here with a problem of the bank.
    if (item.kind == Kind::Object && !named) {
        addFileProblem(bank, item.line, item.column,
                       "a level without \"file\"; each level names its file (dane500.dat)");
        return;
    }
    if (named && level.fileName.empty()) {
        addFileProblem(bank, item.line, item.column,
                       "\"" + *named +
                           "\" is no prize level's file (dane100.dat ... dane1000000.dat)");
        return;
    }
    // A repeated level is still added, next to its problem. The loop does not stop at a match, so
    // a third "dane500.dat" is told twice. Levels without a file name are not compared with each
    // other.
    for (const ImportedLevel& earlier : bank.levels) {
        if (!level.fileName.empty() && earlier.fileName == level.fileName) {
            addFileProblem(bank, item.line, item.column, level.fileName + " is given twice");
        }
    }
    bank.levels.push_back(std::move(level));
}

}  // namespace

ImportedBank readBankJson(std::string_view bytes) {
    ImportedBank bank;
    const text_formats::DecodedText text =
        text_formats::decodeText(bytes, text_formats::AssumedEncoding::Utf8);
    if (!text.failure.empty()) {
        addFileProblem(bank, text.line, text.column, text.failure);
        return bank;
    }
    // 64 * 3501 * 15 = 3,360,960 values, which is the limit of a single level's file times the
    // number of levels.
    constexpr std::size_t kMaxValues = 64 * (kMaxImportedRecords + 1) * kPrizeLevelCount;
    const JsonDocument document = parseJson(text.utf8, 64, kMaxValues);
    if (document.error) {
        addFileProblem(bank, document.error->line, document.error->column,
                       document.error->message);
        return bank;
    }
    // The document's value may be used only after the error has been ruled out above.
    const JsonValue& top = *document.value;
    const JsonValue* levels = levelsOf(top, bank);
    if (levels == nullptr || levels->kind != Kind::Array) {
        addFileProblem(bank, top.line, top.column,
                       "the file must hold an object with \"levels\", an array of levels each "
                       "{\"file\": ..., \"questions\": [...]}, as export --all writes it");
        return bank;
    }
    // A problem in one level does not keep the following ones from being read.
    for (const JsonValue& item : levels->items) {
        readBankLevel(item, bank);
    }
    return bank;
}

// Expects UTF-8 that has been decoded already; readQuestionFile sees to that. The records in the
// result count only when `problems` is empty.
ImportedQuestions readQuestionJson(std::string_view bytes, RowColumns columns) {
    ImportedQuestions result;
    // A record takes 13 values; room for a few more records than a level holds, so that too
    // many of them are reported as such.
    constexpr std::size_t kMaxValues = 64 * (kMaxImportedRecords + 1);
    // The limit is 64 * 3501 = 224,064 values for the whole document.
    const JsonDocument document = parseJson(bytes, 64, kMaxValues);
    if (document.error) {
        result.problems.push_back({.line = document.error->line,
                                   .column = document.error->column,
                                   .message = document.error->message});
        return result;
    }
    RowReader(result, columns).readTop(*document.value);
    // Found key by key, told in the order of the file.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const ImportProblem& a, const ImportProblem& b) {
                         // A missing key is found after the row's other keys but placed at the
                         // record's start. If a record at 5:1 lacks "raw" and has an unknown key
                         // at 5:40, the unknown key is found first and the missing one is told
                         // first.
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return result;
}

}  // namespace qbank
