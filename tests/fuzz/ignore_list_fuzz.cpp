// Any bytes as lint's --ignore list: entries or located problems, never both; every entry
// written back as a line reads as the same entry, and every problem is plain ASCII.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "qbank/lint/lint_ignore_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qbank::IgnoreList list = qbank::parseIgnoreList(bytes);
    FUZZ_CHECK(list.entries.empty() || list.problems.empty());
    for (const std::string& problem : list.problems) {
        FUZZ_CHECK(problem.starts_with("line "));
        for (const char c : problem) {
            FUZZ_CHECK(c >= 0x20 && c < 0x7F);
        }
    }
    std::string written;
    for (const qbank::IgnoreEntry& entry : list.entries) {
        written += qbank::ignoreLine(entry) + "\n";
    }
    const qbank::IgnoreList again = qbank::parseIgnoreList(written);
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.entries == list.entries);
    return 0;
}
