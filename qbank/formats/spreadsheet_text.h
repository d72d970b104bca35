#pragma once
// Texts that spreadsheet programs do not keep as they are: what they make of a CSV field when
// they open the file, in each locale our users work in (a date for "1/2" in en-US and for
// "5.12" in pl-PL, 12 for "0012", a formula for "=2+2"), what they do to any cell (a carriage
// return becomes a line feed), the error values they leave where a formula failed ("#NAME?",
// "Err:509"), which no question or answer means, and the texts they leave in place of others
// ("46024" for a date).

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "qbank/formats/record_row.h"
#include "qbank/formats/spreadsheet_input.h"

namespace qbank {

enum class SpreadsheetFile { Csv, Xlsx };

// A kind of change, in words that follow "3 texts": "read as a date".
struct SpreadsheetChangeKind {
    std::string_view what;
    bool byLocale;  // whether it depends on the locale the spreadsheet reads the file in
};
// Every kind, in the order they are tried; an index into it names a kind.
std::span<const SpreadsheetChangeKind> spreadsheetChangeKinds();

// Locales as a set: a bit per SpreadsheetLocale.
using LocaleSet = unsigned;
constexpr LocaleSet localeBit(SpreadsheetLocale locale) {
    return 1U << static_cast<unsigned>(locale);
}
// "en-US", "en-US and pl-PL".
std::string localeSetName(LocaleSet locales);

// What a spreadsheet does to a text: one kind, in the locales where it is the first kind
// that applies.
struct SpreadsheetChange {
    std::size_t kind;
    LocaleSet locales;
};
// In kind order; empty when every locale keeps the text as it is.
std::vector<SpreadsheetChange> spreadsheetChanges(std::string_view text, SpreadsheetFile file);

// A text that may be what a spreadsheet left in place of another ("46024" for 2 January
// 2026): its kind, a number of its own; nothing for any other text.
std::optional<std::size_t> spreadsheetLookAlike(std::string_view text);
// The kind's words, which follow "3 texts".
std::string_view spreadsheetLookAlikeWhat(std::size_t kind);

// "#N/A", "#DIV/0!", "Err:509", ...: exactly a spreadsheet's error value.
bool isSpreadsheetErrorValue(std::string_view text);

// Adds a problem for each text field of the row that is exactly an error value.
void refuseSpreadsheetErrors(const RecordRow& row, std::vector<FieldProblem>& problems);

}  // namespace qbank
