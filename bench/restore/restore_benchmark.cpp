// Measures RestoreAllLevels on fifteen full question bank files (3500 records each) against
// a baseline that reads the same files and writes them back durably in one call each, in the
// same process, interleaved round by round. A second reference does the same durable rewrite
// with one call per record, the least the record file layer's rule allows, to show how much
// of the difference that rule costs. The last line is the ratio of the medians
// (restore / baseline).
//
//   qrestore_benchmark [rounds]     (default 7)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bank/base/level_file_name.h"
#include "bank/records/prize_levels.h"
#include "bank/records/question_slots.h"
#include "bank/files/record_file.h"
#include "bank/restore.h"
#include "durable_copy_baseline.h"
#include "peak_memory.h"

namespace bank::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string levelFile(const std::string& folder, std::uint32_t amount) {
    return pathInFolder(folder, levelFileName(std::to_string(amount)));
}

// A full bank: 3500 questions per level, all in play, none available yet.
void writeBank(const std::string& folder) {
    for (const std::uint32_t amount : PrizeLevels) {
        RecordFile file;
        file.bind(levelFile(folder, amount));
        file.create();
        QuestionRecord record;
        for (std::uint32_t number = 1; number <= QuestionSlots::kCapacity; ++number) {
            record.setStatus(1);
            record.setNumber(number);
            record.setText(record_field::QuestionText,
                           "Pytanie " + std::to_string(number) + " za " + std::to_string(amount));
            record.setText(record_field::AnswerText1, "A");
            record.setText(record_field::AnswerText2, "B");
            record.setText(record_field::AnswerText3, "C");
            record.setText(record_field::AnswerText4, "D");
            record.setExtra(static_cast<std::uint16_t>(number % 4));
            record.setAvailable(0);
            file.write(record);
        }
        file.close();
    }
}

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double kib(std::uint64_t bytes) {
    return static_cast<double>(bytes) / 1024.0;
}

int run(int rounds) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("qrestore-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directory(folder);
    const std::u8string folderText = folder.u8string();
    const std::string bank(folderText.begin(), folderText.end());

    writeBank(bank);
    const std::uint64_t peakAfterBank = peakMemoryBytes();

    std::vector<unsigned char> buffer;
    const auto restore = [&bank] { RestoreAllLevels(nullptr, bank); };
    const auto baseline = [&buffer, &bank] {
        for (const std::uint32_t amount : PrizeLevels) {
            rewriteDurably(levelFile(bank, amount), buffer);
        }
    };
    const auto byRecord = [&buffer, &bank] {
        for (const std::uint32_t amount : PrizeLevels) {
            rewriteDurablyByRecord(levelFile(bank, amount), buffer);
        }
    };

    restore();  // warm-up; also the peak of the restore alone
    const std::uint64_t peakAfterRestore = peakMemoryBytes();
    baseline();
    byRecord();

    constexpr int kContenders = 3;
    const std::function<void()> contenders[kContenders] = {restore, baseline, byRecord};
    std::vector<double> times[kContenders];
    for (int round = 0; round < rounds; ++round) {
        // Rotate which goes first so none always meets a warmer cache.
        for (int turn = 0; turn < kContenders; ++turn) {
            const int contender = (round + turn) % kContenders;
            times[contender].push_back(secondsOf(contenders[contender]));
        }
        std::printf("round %d: restore %.1f ms, baseline %.1f ms, by record %.1f ms\n", round + 1,
                    times[0].back() * 1000, times[1].back() * 1000, times[2].back() * 1000);
    }

    fs::remove_all(folder);

    const double restoreMedian = median(times[0]);
    const double baselineMedian = median(times[1]);
    const double byRecordMedian = median(times[2]);
    std::printf("fifteen levels of %zu records, %d rounds\n", QuestionSlots::kCapacity, rounds);
    std::printf("restore (RestoreAllLevels): median %.1f ms\n", restoreMedian * 1000);
    std::printf("baseline (read whole, write whole durably): median %.1f ms\n",
                baselineMedian * 1000);
    std::printf("reference (the same, one call per record): median %.1f ms; restore / it: %.2f\n",
                byRecordMedian * 1000, restoreMedian / byRecordMedian);
    std::printf(
        "peak memory: %.0f KiB after writing the bank, %.0f KiB after a restore "
        "(+%.0f KiB), %.0f KiB at the end\n",
        kib(peakAfterBank), kib(peakAfterRestore), kib(peakAfterRestore - peakAfterBank),
        kib(peakMemoryBytes()));
    std::printf("ratio: %.2f\n", restoreMedian / baselineMedian);
    return 0;
}

}  // namespace
}  // namespace bank::bench

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    try {
        return bank::bench::run(rounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 1;
    }
}
