/*
 * Holds one table of names and meanings, indexed by the value of LintKind, and searches it the
 * other way to turn a name into its kind. The table and kLintKinds must therefore both keep the
 * enum's order.
 */
#include "qbank/lint/lint_kinds.h"

namespace qbank {
namespace {

struct KindText {
    std::string_view name;
    std::string_view meaning;
};

// In the order of LintKind.
constexpr std::array<KindText, kLintKinds.size()> kKindTexts{{
    {"duplicate", "the same question and four answers as another record"},
    {"same-question", "the same question as another record, with other answers"},
    {"same-answers", "two or more answers of one question the same"},
    {"empty-text", "an empty question or answer (or only blanks and marks)"},
    {"blanks", "leading, trailing or doubled blanks"},
    {"control-character", "a control character, or a byte Windows-1250 leaves undefined"},
    {"shared-number", "a number that another record of the bank has"},
    {"few-available", "a level with fewer available questions than --min-available"},
}};

}  // namespace

std::string_view lintKindName(LintKind kind) {
    return kKindTexts[static_cast<std::size_t>(kind)].name;
}

std::string_view lintKindMeaning(LintKind kind) {
    return kKindTexts[static_cast<std::size_t>(kind)].meaning;
}

// Compares whole names with their case, so "Blanks" or "blank" gives nothing while "blanks" gives
// its kind.
std::optional<LintKind> lintKindNamed(std::string_view name) {
    for (const LintKind kind : kLintKinds) {
        if (lintKindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace qbank
