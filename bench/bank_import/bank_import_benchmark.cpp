// import --all of fifteen levels of 3500 records against fifteen single-level imports of the
// same sheets, each run as qbank itself, alternately, so that both meet the same disk and
// cache. Every import changes every level (the bank swaps between two versions), so both
// write fifteen files and keep fifteen in the history. The last line is the ratio of the
// medians: import --all / fifteen imports.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bank/records/prize_levels.h"
#include "bank/records/question_record.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRecords = 3500;
constexpr int kRounds = 5;

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A level's records; `version` changes every tenth question.
void writeLevel(const fs::path& file, std::uint32_t level, int version) {
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < kRecords; ++i) {
        bank::QuestionRecord record;
        record.setStatus(1);
        record.setNumber(level + static_cast<std::uint32_t>(i));
        const std::string question = "Pytanie " + std::to_string(i) + " poziomu " +
                                     std::to_string(level) +
                                     (i % 10 == 0 ? " wersja " + std::to_string(version) : "");
        record.setText(bank::record_field::QuestionText, question);
        for (const bank::ShortStringField field :
             {bank::record_field::AnswerText1, bank::record_field::AnswerText2,
              bank::record_field::AnswerText3, bank::record_field::AnswerText4}) {
            record.setText(field, "odpowiedz " + std::to_string(field.offset));
        }
        out.write(reinterpret_cast<const char*>(record.bytes().data()),
                  static_cast<std::streamsize>(record.bytes().size()));
    }
}

double seconds(const std::string& command) {
    const auto start = Clock::now();
    run(command);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / "qbank-bank-import-benchmark";
    fs::remove_all(root);
    const fs::path bank = root / "bank";
    fs::create_directories(bank);
    const std::string qbank = std::string("'") + QBANK_PROGRAM + "' --";
    const std::string quiet = " > /dev/null";
    // The two versions, each as one workbook and as fifteen single-level workbooks.
    for (int version = 0; version < 2; ++version) {
        for (const std::uint32_t level : bank::PrizeLevels) {
            writeLevel(bank / ("dane" + std::to_string(level) + ".dat"), level, version);
            run("cd " + quoted(bank) + " && " + qbank + " export " + std::to_string(level) +
                " -o " + quoted(root / ("v" + std::to_string(version) + "-" +
                                        std::to_string(level) + ".xlsx")) + quiet);
        }
        run("cd " + quoted(bank) + " && " + qbank + " export --all -o " +
            quoted(root / ("v" + std::to_string(version) + "-all.xlsx")) + quiet);
    }
    std::vector<double> all;
    std::vector<double> singles;
    for (int round = 0; round < kRounds; ++round) {
        // The bank holds version 1 now: --all brings version 0, the singles version 1 back.
        fs::remove_all(bank / ".qbank-history");
        all.push_back(seconds("cd " + quoted(bank) + " && " + qbank + " import --all " +
                              quoted(root / "v0-all.xlsx") + quiet));
        fs::remove_all(bank / ".qbank-history");
        std::string commands = "cd " + quoted(bank);
        for (const std::uint32_t level : bank::PrizeLevels) {
            commands += " && " + qbank + " import " + std::to_string(level) + " " +
                        quoted(root / ("v1-" + std::to_string(level) + ".xlsx")) + quiet;
        }
        singles.push_back(seconds(commands));
        std::printf("round %d: import --all %.3f s, fifteen imports %.3f s\n", round + 1,
                    all.back(), singles.back());
    }
    fs::remove_all(root);
    std::printf("levels: 15 x %zu records, %d rounds, medians: import --all %.3f s, fifteen "
                "imports %.3f s\n",
                kRecords, kRounds, median(all), median(singles));
    std::printf("ratio: %.2f\n", median(all) / median(singles));
    return 0;
}
