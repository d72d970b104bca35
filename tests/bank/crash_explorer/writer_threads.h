#pragma once
// Two threads kept for the whole test program: an exploration runs thousands of
// interleavings, and starting two threads for each cost more than the interleaving itself
// under the sanitizers, which map and clear each new thread's stack shadow.

#include <functional>

namespace bank::explorer {

// Runs `first` and `second` at once, each on one of the two kept threads, and returns when
// both have returned. Neither may let an exception out. Calls from several threads take
// turns.
void runOnWriterThreads(const std::function<void()>& first, const std::function<void()>& second);

}  // namespace bank::explorer
