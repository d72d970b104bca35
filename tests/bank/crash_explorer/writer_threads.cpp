/*
 * Runs two functions at once on a pair of long-lived threads and blocks the caller until both have
 * returned. The caller puts a pointer to each function in a slot of jobs_; the thread that owns
 * the slot runs it and sets the slot back to null. One mutex and one condition variable serve both
 * directions.
 */
#include "writer_threads.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace bank::explorer {
namespace {

class WriterThreads {
  public:
    WriterThreads() {
        for (std::size_t index = 0; index < threads_.size(); ++index) {
            threads_[index] = std::thread([this, index] { serve(index); });
        }
    }

    ~WriterThreads() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    WriterThreads(const WriterThreads&) = delete;
    WriterThreads& operator=(const WriterThreads&) = delete;

    void run(const std::function<void()>& first, const std::function<void()>& second) {
        // Held for the whole call, so another caller cannot replace jobs_ while a pair runs. A job
        // that itself called run would therefore wait for ever.
        const std::lock_guard<std::mutex> turn(callers_);
        std::unique_lock<std::mutex> lock(mutex_);
        jobs_ = {&first, &second};
        changed_.notify_all();
        changed_.wait(lock, [&] { return jobs_[0] == nullptr && jobs_[1] == nullptr; });
    }

  private:
    void serve(std::size_t index) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || jobs_[index] != nullptr; });
            if (stopping_) {
                return;
            }
            const std::function<void()>* job = jobs_[index];
            // With the mutex held here, the two jobs would run one after the other.
            lock.unlock();
            (*job)();
            lock.lock();
            jobs_[index] = nullptr;
            // Wakes all, as the caller and the other thread wait on one variable.
            changed_.notify_all();
        }
    }

    std::mutex callers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<const std::function<void()>*, 2> jobs_{};
    bool stopping_ = false;
    std::array<std::thread, 2> threads_;
};

}  // namespace

void runOnWriterThreads(const std::function<void()>& first, const std::function<void()>& second) {
    static WriterThreads threads;
    threads.run(first, second);
}

}  // namespace bank::explorer
