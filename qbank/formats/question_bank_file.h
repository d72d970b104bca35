#pragma once
// A whole bank in one file, for export --all and import --all: every level's rows, each
// level named by its file ("dane500.dat").
//
// XLSX: one sheet per level, named after the level's file, each as a single level's sheet
// (question_file.h). Read: every sheet; a sheet whose name is no prize level's file, and two
// sheets of one level, are refused with the sheets' names.
// JSON: {"levels": [{"file": NAME, "questions": [ROW, ...]}, ...]}, each level as a single
// level's JSON file, "file" required; one row per line.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qbank/formats/question_file.h"

namespace qbank {

struct LevelRows {
    std::string fileName;  // "dane500.dat"
    std::vector<RecordRow> rows;
};

std::string writeBankXlsx(std::span<const LevelRows> levels);  // question_xlsx.cpp
std::string writeBankJson(std::span<const LevelRows> levels);  // question_json.cpp

struct ImportedLevel {
    std::string fileName;      // the level's file, in lower case ("dane500.dat")
    std::string place;         // where it stands, for messages: the sheet's name as written
    ImportedQuestions questions;
};

struct ImportedBank {
    std::vector<ImportedLevel> levels;  // in the file's order
    // Problems of the file as a whole, or of a sheet or level that was not read.
    std::vector<ImportProblem> problems;
};

ImportedBank readBankXlsx(std::string_view bytes);  // question_xlsx.cpp
ImportedBank readBankJson(std::string_view bytes);  // question_json.cpp, from any bytes

// "dane500.dat" for a name that is a prize level's file in any case; empty otherwise.
std::string prizeLevelFileOf(std::string_view name);

// Every problem of the bank, each with its place: "bank.xlsx, sheet dane500.dat:E4: record
// 3, answer2: ..." or "bank.json:120:7: ...".
std::vector<std::string> describeBankProblems(std::string_view fileName,
                                              const ImportedBank& bank, bool sheets);

}  // namespace qbank
