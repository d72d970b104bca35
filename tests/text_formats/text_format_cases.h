#pragma once
// What the text format tests share: a case's label as its test name, and a refusal that says
// where and what.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace text_formats::test {

template <class Case>
std::string caseLabel(const ::testing::TestParamInfo<Case>& info) {
    return info.param.label;
}

// A text that a reader refuses, and where and what it says.
struct RefusalCase {
    std::string label;
    std::string input;
    std::size_t line;
    std::size_t column;
    std::string message;
};

inline void PrintTo(const RefusalCase& value, std::ostream* out) {
    *out << value.label;
}

}  // namespace text_formats::test
