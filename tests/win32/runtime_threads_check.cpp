// The C++ runtime on win32/runtime_threads.cpp instead of winpthreads: what the runtime asks
// of those calls (exceptions on several threads at once, static locals built under a race,
// run-once functions, statically set-up mutexes) holds with threads that really contend.
// The threads are Windows' own, and the test is a plain program: std::thread, and GoogleTest
// through std::condition_variable, would bring winpthreads back.
#include <pthread.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs each case in turn on the main thread and reports it by name. Most of the work happens in
// onThreadsAtOnce, which starts kThreads Windows threads, holds them at an event and releases them
// together, so that they meet in the runtime call under test. The threads leave their findings in
// atomics or in a slot of their own, and the case compares the totals after the threads have been
// waited for. A check that does not hold prints its line and raises the shared failure count, from
// which main derives each verdict and the exit code.
int failures = 0;

void check(bool holds, const char* what, int line) {
    if (!holds) {
        std::fprintf(stderr, "runtime_threads_check.cpp:%d: failed: %s\n", line, what);
        ++failures;
    }
}

#define EXPECT_TRUE(condition) check((condition), #condition, __LINE__)
#define EXPECT_EQ(a, b) check((a) == (b), #a " == " #b, __LINE__)
// Leaves the enclosing function, which must therefore return void; inside onThreadsAtOnce it ends
// only that helper and not the case that called it.
#define ASSERT_NE(a, b)                           \
    do {                                          \
        if ((a) == (b)) {                         \
            check(false, #a " != " #b, __LINE__); \
            return;                               \
        }                                         \
    } while (false)
#define ASSERT_EQ(a, b)                           \
    do {                                          \
        if (!((a) == (b))) {                      \
            check(false, #a " == " #b, __LINE__); \
            return;                               \
        }                                         \
    } while (false)

constexpr int kThreads = 8;

// Runs `work(index)` on kThreads threads that start together, and waits for all of them.
void onThreadsAtOnce(const std::function<void(int)>& work) {
    struct Start {
        const std::function<void(int)>* work;
        HANDLE go;
        int index;
    };
    // Manual-reset, so a single SetEvent lets every thread through; an auto-reset event would
    // release just one.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(go, nullptr);
    std::vector<Start> starts;
    // Each thread keeps a pointer to its element, so the vector must not reallocate while it
    // grows.
    starts.reserve(kThreads);
    std::vector<HANDLE> threads;
    for (int i = 0; i < kThreads; ++i) {
        starts.push_back({&work, go, i});
        threads.push_back(CreateThread(
            nullptr, 0,
            [](void* argument) -> DWORD {
                const Start& start = *static_cast<Start*>(argument);
                WaitForSingleObject(start.go, INFINITE);
                (*start.work)(start.index);
                return 0;
            },
            &starts.back(), 0, nullptr));
        ASSERT_NE(threads.back(), nullptr);
    }
    SetEvent(go);
    // With TRUE the call returns WAIT_OBJECT_0 only when all threads have ended. Until then they
    // use `starts` and `work`, which belong to this call and its caller.
    EXPECT_EQ(WaitForMultipleObjects(kThreads, threads.data(), TRUE, 60000), WAIT_OBJECT_0);
    for (HANDLE thread : threads) {
        CloseHandle(thread);
    }
    CloseHandle(go);
}

// Every thread throws 2000 texts of its own, such as "3/17" for thread 3 in round 17, and must get
// the same text back after a rethrow. A thread that sees anything else returns early without
// counting itself, so the total falls below kThreads.
void EachThreadCatchesItsOwnExceptionsWhileOthersThrow() {
    std::atomic<int> caughtRight{0};
    onThreadsAtOnce([&](int index) {
        for (int round = 0; round < 2000; ++round) {
            try {
                try {
                    throw std::runtime_error(std::to_string(index) + "/" + std::to_string(round));
                } catch (const std::runtime_error&) {
                    // The exception being handled belongs to this thread.
                    if (std::uncaught_exceptions() != 0 || !std::current_exception()) {
                        return;
                    }
                    // Throws the same exception object again, so the outer handler also tests that
                    // the runtime kept this thread's current exception.
                    throw;
                }
            } catch (const std::runtime_error& error) {
                if (error.what() != std::to_string(index) + "/" + std::to_string(round)) {
                    return;
                }
            }
        }
        ++caughtRight;
    });
    EXPECT_EQ(caughtRight.load(), kThreads);
}

std::atomic<int> slowBuilds{0};

struct SlowToBuild {
    SlowToBuild() {
        ++slowBuilds;
        Sleep(50);  // the other threads arrive meanwhile and must wait
        // Set last, so a thread let through before the constructor has finished would read false.
        ready = true;
    }
    bool ready = false;
};

const SlowToBuild& sharedSlowValue() {
    static const SlowToBuild value;
    return value;
}

void AStaticLocalIsBuiltOnceAndSeenBuiltByEveryThread() {
    std::atomic<int> sawItReady{0};
    std::vector<const SlowToBuild*> seen(kThreads);
    onThreadsAtOnce([&](int index) {
        const SlowToBuild& value = sharedSlowValue();
        seen[static_cast<std::size_t>(index)] = &value;
        sawItReady += value.ready ? 1 : 0;
    });
    EXPECT_EQ(slowBuilds.load(), 1);
    EXPECT_EQ(sawItReady.load(), kThreads);
    // The calls here come after the build, so they only return the address that every thread
    // should have seen.
    for (const SlowToBuild* value : seen) {
        EXPECT_EQ(value, &sharedSlowValue());
    }
}

std::atomic<int> buildAttempts{0};

struct FailsFirst {
    FailsFirst() {
        Sleep(20);
        if (++buildAttempts == 1) {
            throw std::runtime_error("not yet");
        }
    }
};

// An exception from the constructor leaves the static unbuilt, so the next thread to pass the
// declaration, or one already waiting there, tries again.
bool tryFailsFirst() {
    try {
        static const FailsFirst value;
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

void AStaticLocalWhoseBuildThrowsIsBuiltAgainByAWaitingThread() {
    std::atomic<int> failed{0};
    std::atomic<int> built{0};
    // The first attempt throws in one thread, the second succeeds, and the other threads find the
    // value built: 2 attempts, 1 failure and 7 successes with 8 threads.
    onThreadsAtOnce([&](int) { ++(tryFailsFirst() ? built : failed); });
    EXPECT_EQ(buildAttempts.load(), 2);
    EXPECT_EQ(failed.load(), 1);
    EXPECT_EQ(built.load(), kThreads - 1);
}

std::atomic<int> onceCalls{0};
std::atomic<bool> onceDone{false};

void slowOnce() {
    ++onceCalls;
    Sleep(50);
    // Comes after the Sleep, so a caller that returned from pthread_once too soon would still find
    // it false.
    onceDone = true;
}

void ARunOnceFunctionRunsOnceAndEveryCallerReturnsAfterIt() {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    std::atomic<int> returnedEarly{0};
    onThreadsAtOnce([&](int) {
        EXPECT_EQ(pthread_once(&once, slowOnce), 0);
        returnedEarly += onceDone ? 0 : 1;
    });
    EXPECT_EQ(onceCalls.load(), 1);
    EXPECT_EQ(returnedEarly.load(), 0);
}

// Takes a mutex from each static initialiser and one from pthread_mutex_init through the same
// contention, with a fresh counter for each.
void MutexesSetUpEveryWayKeepOutEachOther() {
    static pthread_mutex_t plain = PTHREAD_MUTEX_INITIALIZER;
    static pthread_mutex_t recursive = PTHREAD_RECURSIVE_MUTEX_INITIALIZER;
    static pthread_mutex_t initialised;
    ASSERT_EQ(pthread_mutex_init(&initialised, nullptr), 0);
    for (pthread_mutex_t* mutex : {&plain, &recursive, &initialised}) {
        long long counter = 0;  // plain, not atomic: only the mutex keeps the sum right
        onThreadsAtOnce([&](int) {
            for (int i = 0; i < 20000; ++i) {
                pthread_mutex_lock(mutex);
                // Reading and writing are separate steps, so if two threads were inside together,
                // both could write the same sum and one step would be lost. With 8 threads the
                // full sum is 160000.
                const long long seen = counter;
                if (i % 1000 == 0) {
                    SwitchToThread();  // let another thread try to get in here
                }
                counter = seen + 1;
                pthread_mutex_unlock(mutex);
            }
        });
        EXPECT_EQ(counter, 20000LL * kThreads);
    }
    EXPECT_EQ(pthread_mutex_destroy(&initialised), 0);
}

void AKeyHoldsAValuePerThreadAndItsDestructorRunsAtThreadEnd() {
    // Static, because the destructor is passed as a plain function pointer and its lambda can
    // capture nothing.
    static std::atomic<int> destroyed{0};
    pthread_key_t key = 0;
    ASSERT_EQ(pthread_key_create(&key,
                                 [](void* value) {
                                     if (value != nullptr) {
                                         ++destroyed;
                                     }
                                 }),
              0);
    std::atomic<int> ownValue{0};
    std::vector<int> values(kThreads);
    onThreadsAtOnce([&](int index) {
        if (index % 2 == 0) {  // the odd threads leave the key empty
            pthread_setspecific(key, &values[static_cast<std::size_t>(index)]);
        }
        // Gives the other threads time to store their values, so a slot shared between threads
        // would show up in the read below.
        Sleep(20);
        const void* mine = index % 2 == 0 ? &values[static_cast<std::size_t>(index)] : nullptr;
        ownValue += pthread_getspecific(key) == mine ? 1 : 0;
    });
    EXPECT_EQ(ownValue.load(), kThreads);
    // The runtime calls the destructor only for threads whose value is not null: indexes 0, 2, 4
    // and 6, so 4 of 8.
    EXPECT_EQ(destroyed.load(), kThreads / 2);
}

}  // namespace

int main() {
    const std::pair<const char*, void (*)()> cases[] = {
        {"EachThreadCatchesItsOwnExceptionsWhileOthersThrow",
         EachThreadCatchesItsOwnExceptionsWhileOthersThrow},
        {"AStaticLocalIsBuiltOnceAndSeenBuiltByEveryThread",
         AStaticLocalIsBuiltOnceAndSeenBuiltByEveryThread},
        {"AStaticLocalWhoseBuildThrowsIsBuiltAgainByAWaitingThread",
         AStaticLocalWhoseBuildThrowsIsBuiltAgainByAWaitingThread},
        {"ARunOnceFunctionRunsOnceAndEveryCallerReturnsAfterIt",
         ARunOnceFunctionRunsOnceAndEveryCallerReturnsAfterIt},
        {"MutexesSetUpEveryWayKeepOutEachOther", MutexesSetUpEveryWayKeepOutEachOther},
        {"AKeyHoldsAValuePerThreadAndItsDestructorRunsAtThreadEnd",
         AKeyHoldsAValuePerThreadAndItsDestructorRunsAtThreadEnd},
    };
    for (const auto& [name, run] : cases) {
        // The count runs on across the cases, so a case has failed if it raised the count,
        // whatever earlier cases did.
        const int before = failures;
        run();
        std::printf("%s %s\n", failures == before ? "ok    " : "FAILED", name);
    }
    return failures == 0 ? 0 : 1;
}
