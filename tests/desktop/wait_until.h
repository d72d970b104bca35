#pragma once
// Polling for what another process does on the desktop.

#include <chrono>
#include <thread>

namespace desktoptest {

// Polls a condition, every `every`, until it holds or the time-out passes; returns its last
// value.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds every = std::chrono::milliseconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(every);
    }
}

}  // namespace desktoptest
