#pragma once
// The kinds of finding that qbank lint reports, in the order it reports them, with the names
// that its output, its JSON and an ignore list use.

#include <array>
#include <optional>
#include <string_view>

namespace qbank {

enum class LintKind {
    Duplicate,         // the same question and four answers as another record
    SameQuestion,      // the same question as another record, other answers
    SameAnswers,       // two answers of one question the same
    EmptyText,         // an empty question or answer
    Blanks,            // leading, trailing or doubled blanks
    ControlCharacter,  // a control character or an undefined byte in a text
    SharedNumber,      // a number that another record of the bank has
    FewAvailable,      // a level with fewer available questions than wanted
};

inline constexpr std::array kLintKinds{
    LintKind::Duplicate, LintKind::SameQuestion,     LintKind::SameAnswers,  LintKind::EmptyText,
    LintKind::Blanks,    LintKind::ControlCharacter, LintKind::SharedNumber, LintKind::FewAvailable,
};

// "duplicate", "same-question", ...
std::string_view lintKindName(LintKind kind);
// What the kind means, for the summary: "the same question and four answers as another record".
std::string_view lintKindMeaning(LintKind kind);
// The kind of a name, exactly as lintKindName writes it.
std::optional<LintKind> lintKindNamed(std::string_view name);

}  // namespace qbank
