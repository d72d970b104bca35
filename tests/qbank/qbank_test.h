#pragma once
// The base of the tests that run qbank: a fresh bank folder per test and a way to run the
// program in it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank_fixture.h"
#include "qbank_process.h"

namespace qbank::test {

class QbankTest : public ::testing::Test {
  protected:
    ProgramRun run(const std::vector<std::string>& arguments) {
        return runQbankProgram(arguments, folder_.bank());
    }
    std::filesystem::path levelFile(const std::string& level) const {
        return folder_.bank() / ("dane" + level + ".dat");
    }
    void writeLevel(const std::string& level, const Bytes& bytes) {
        writeBytes(levelFile(level), bytes);
    }
    std::map<std::string, Bytes> bankSnapshot() const { return folderSnapshot(folder_.bank()); }
    // The same without the history that import and restore keep (history_test.cpp checks it).
    std::map<std::string, Bytes> snapshotBesideHistory() const {
        std::map<std::string, Bytes> files = bankSnapshot();
        std::erase_if(files,
                      [](const auto& file) { return file.first.starts_with(".qbank-history"); });
        return files;
    }
    // A file beside the bank folder, named relative to it (the working folder of each run).
    std::string besideBank(const std::string& name, const std::string& content) {
        writeBytes(folder_.root() / name, Bytes(content.begin(), content.end()));
        return "../" + name;
    }
    std::string readBeside(const std::string& name) {
        const Bytes bytes = readBytes(folder_.root() / name);
        return std::string(bytes.begin(), bytes.end());
    }

    TestFolder folder_;
};

// `out` without the lines that report the files kept in the history, whose names hold the
// time (history_test.cpp checks them).
inline std::string withoutHistoryReport(const std::string& out) {
    std::string kept;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end + 1;
        const std::string_view line(out.data() + start, end - start);
        if (line.find(": the replaced file is kept in the history as ") == std::string_view::npos &&
            !(line.starts_with("history: ") && line.ends_with(" kept in .qbank-history\n"))) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

// The fifteen prize levels in order.
inline const std::vector<std::string> kPrizeLevels{
    "100",   "200",   "300",   "500",    "1000",   "2000",   "4000",   "8000",
    "16000", "32000", "64000", "125000", "250000", "500000", "1000000"};

}  // namespace qbank::test
