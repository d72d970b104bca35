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

// The fifteen prize levels in order.
inline const std::vector<std::string> kPrizeLevels{
    "100",   "200",   "300",   "500",    "1000",   "2000",   "4000",   "8000",
    "16000", "32000", "64000", "125000", "250000", "500000", "1000000"};

}  // namespace qbank::test
