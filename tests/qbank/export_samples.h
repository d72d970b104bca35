#pragma once
// What several of the tests that run qbank check against: the export's columns, and Polish
// texts in the bank's own Windows-1250 bytes.

#include <array>
#include <string_view>

namespace qbank::test {

inline constexpr std::array<const char*, 10> kColumns{"status",    "number",  "question", "answer1",
                                                      "answer2",   "answer3", "answer4",  "extra",
                                                      "available", "raw"};
inline constexpr const char* kHeader =
    "status,number,question,answer1,answer2,answer3,answer4,extra,available,raw";

// "Pytanie źdźbło żółć" and "ŚĄśą Łódź" in Windows-1250: ź is 0x9F, Ś 0x8C, ś 0x9C and Ą 0xA5
// there, where ISO-8859-2 has other characters or controls.
inline constexpr std::string_view kPolishQuestion =
    "Pytanie \x9F"
    "d\x9F"
    "b\xB3o \xBF\xF3\xB3\xE6";
inline constexpr std::string_view kPolishAnswer =
    "\x8C\xA5\x9C\xB9 \xA3\xF3"
    "d\x9F";

}  // namespace qbank::test
