// qbank lint of fifteen levels of 3500 records against qbank check of the same bank, each run
// as qbank itself, alternately, so that both meet the same disk and cache. The bank holds
// Polish texts with a few findings of each kind (one question in twenty appears in two
// levels), so lint builds its tables and writes findings. The last line is the ratio of the
// medians: lint / check.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "bank/records/prize_levels.h"
#include "bank/records/question_record.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRecords = 3500;
constexpr int kRounds = 7;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

void writeLevel(const fs::path& file, std::uint32_t level, std::uint32_t& number) {
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < kRecords; ++i) {
        bank::QuestionRecord record;
        record.setStatus(1);
        record.setNumber(number++);
        record.setAvailable(i % 3 == 0 ? 0 : 1);
        // Every twentieth question is the same in every level; the rest are the level's own.
        const std::string owner = i % 20 == 0 ? std::string("wsp\xF3lne") : std::to_string(level);
        record.setText(bank::record_field::QuestionText,
                       "Kt\xF3ry z poziomu " + owner + " jest pytaniem numer " + std::to_string(i) +
                           (i % 500 == 7 ? "  ?" : "?"));
        int answer = 0;
        for (const bank::ShortStringField field :
             {bank::record_field::AnswerText1, bank::record_field::AnswerText2,
              bank::record_field::AnswerText3, bank::record_field::AnswerText4}) {
            record.setText(field, "odpowied\x9F " + std::to_string(i % 7 + answer++));
        }
        out.write(reinterpret_cast<const char*>(record.bytes().data()),
                  static_cast<std::streamsize>(record.bytes().size()));
    }
}

// The wall time of a command; its exit status may be 1 (findings), never more.
double seconds(const std::string& command) {
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (status == -1 || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / "qbank-lint-benchmark";
    fs::remove_all(root);
    const fs::path bank = root / "bank";
    fs::create_directories(bank);
    std::uint32_t number = 1;
    for (const std::uint32_t level : bank::PrizeLevels) {
        writeLevel(bank / ("dane" + std::to_string(level) + ".dat"), level, number);
    }
    const std::string qbank = "cd " + quoted(bank) + " && '" + QBANK_PROGRAM + "' -- ";
    const std::string lint = qbank + "lint > " + quoted(root / "lint.txt");
    const std::string check = qbank + "check > /dev/null";
    std::vector<double> lints;
    std::vector<double> checks;
    for (int round = 0; round < kRounds; ++round) {
        lints.push_back(seconds(lint));
        checks.push_back(seconds(check));
        std::printf("round %d: lint %.3f s, check %.3f s\n", round + 1, lints.back(),
                    checks.back());
    }
    std::ifstream report(root / "lint.txt");
    std::string line;
    std::string last;
    while (std::getline(report, line)) {
        last = line;
    }
    std::printf("lint: %s\n", last.c_str());
    fs::remove_all(root);
    std::printf("levels: 15 x %zu records, %d rounds, medians: lint %.3f s, check %.3f s\n",
                kRecords, kRounds, median(lints), median(checks));
    std::printf("ratio: %.2f\n", median(lints) / median(checks));
    return 0;
}
