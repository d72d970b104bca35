#include "writer_schedule.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "bank/base/in_out_error.h"
#include "writer_threads.h"

namespace bank::explorer {
namespace {

thread_local int threadWriter = -1;

// Lets exactly one writer run at a time, in the order of its phases. Only the writer whose
// turn it is moves the turn on (when it asks for a step beyond its share, pauses, or ends),
// so the other never runs while it is inside a step. A writer that pauses hands the turn to
// the other until that one ends or pauses in its turn; steps taken on a handed turn count
// toward no phase.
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
        if (owner() == writer && handedTo_ < 0) {
            // The other writer waits on every step; it is woken only when its turn may have
            // come, which saves two switches of thread per step.
            const std::size_t phase = phase_;
            advance();
            if (phase_ != phase) {
                turn_.notify_all();
            }
        }
        turn_.wait(lock, [&] { return owner() == writer; });
        if (handedTo_ < 0) {
            ++taken_;
        }
    }

    void pause(int writer) {
        std::unique_lock<std::mutex> lock(mutex_);
        const int other = 1 - writer;
        if (owner() != writer || done_[static_cast<std::size_t>(other)]) {
            return;
        }
        // Back to the phases if they give the other the turn; otherwise hand it over.
        handedTo_ = phaseOwner() == other ? -1 : other;
        turn_.notify_all();
        turn_.wait(lock, [&] { return owner() == writer; });
    }

    void finished(int writer) {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_[static_cast<std::size_t>(writer)] = true;
        if (handedTo_ == writer) {
            handedTo_ = -1;
        }
        advance();
        turn_.notify_all();
    }

  private:
    int phaseOwner() const { return phase_ < phases_.size() ? phases_[phase_].first : -1; }
    int owner() const { return handedTo_ >= 0 ? handedTo_ : phaseOwner(); }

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
    int handedTo_ = -1;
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
    files.onPause([&scheduler] {
        if (threadWriter >= 0) {
            scheduler.pause(threadWriter);
        }
    });
    PairOutcome outcome;
    const auto job = [&scheduler, &files](int index, const Writer& writer,
                                          WriterOutcome& result) {
        return [&scheduler, &files, index, &writer, &result] {
            threadWriter = index;
            scheduler.start(index);
            result = runAlone(writer);
            files.processEnded(writer.processId);
            scheduler.finished(index);
            threadWriter = -1;
        };
    };
    runOnWriterThreads(job(0, first, outcome.first), job(1, second, outcome.second));
    files.onStep({});
    files.onPause({});
    return outcome;
}

}  // namespace bank::explorer
