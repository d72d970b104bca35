#include "writer_schedule.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "bank/in_out_error.h"

namespace bank::explorer {
namespace {

thread_local int threadWriter = -1;

// Lets exactly one writer run at a time, in the order of its phases. Only the writer whose
// turn it is moves the turn on (when it asks for a step beyond its share, or ends), so the
// other never runs while it is inside a step.
class Scheduler {
  public:
    Scheduler(std::size_t firstSteps, std::size_t secondSteps)
        : phases_{{{0, firstSteps}, {1, secondSteps}, {0, SIZE_MAX}, {1, SIZE_MAX}}} {
        advance();
    }

    // Before the writer runs at all: the code before its first step is its turn's too.
    void start(int writer) {
        std::unique_lock<std::mutex> lock(mutex_);
        turn_.wait(lock, [&] { return owner() == writer; });
    }

    void beforeStep(int writer) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (owner() == writer) {
            advance();
            turn_.notify_all();
        }
        turn_.wait(lock, [&] { return owner() == writer; });
        ++taken_;
    }

    void finished(int writer) {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_[static_cast<std::size_t>(writer)] = true;
        advance();
        turn_.notify_all();
    }

  private:
    int owner() const { return phase_ < phases_.size() ? phases_[phase_].first : -1; }

    void advance() {
        while (phase_ < phases_.size() && (done_[static_cast<std::size_t>(phases_[phase_].first)] ||
                                           taken_ >= phases_[phase_].second)) {
            ++phase_;
            taken_ = 0;
        }
    }

    std::mutex mutex_;
    std::condition_variable turn_;
    std::array<std::pair<int, std::size_t>, 4> phases_;
    std::size_t phase_ = 0;
    std::size_t taken_ = 0;
    std::array<bool, 2> done_{};
};

}  // namespace

WriterOutcome runAlone(const Writer& writer) {
    const ProcessScope process(writer.processId);
    try {
        writer.run();
    } catch (const EInOutError& error) {
        return {error.code(), asStored(error.what())};
    } catch (const std::exception& error) {
        // Not a file error: a fault of the library or of this test, reported as such.
        return {-1, std::string("unexpected exception: ") + error.what()};
    }
    return {};
}

PairOutcome runInterleaved(MemoryFileSystem& files, const Writer& first, const Writer& second,
                           std::size_t firstSteps, std::size_t secondSteps) {
    Scheduler scheduler(firstSteps, secondSteps);
    files.onStep([&scheduler] {
        if (threadWriter >= 0) {
            scheduler.beforeStep(threadWriter);
        }
    });
    PairOutcome outcome;
    const auto start = [&scheduler](int index, const Writer& writer, WriterOutcome& result) {
        return std::thread([&scheduler, index, &writer, &result] {
            threadWriter = index;
            scheduler.start(index);
            result = runAlone(writer);
            scheduler.finished(index);
        });
    };
    std::thread one = start(0, first, outcome.first);
    std::thread two = start(1, second, outcome.second);
    one.join();
    two.join();
    files.onStep({});
    return outcome;
}

}  // namespace bank::explorer
