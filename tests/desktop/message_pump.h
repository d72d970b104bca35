#pragma once
// Running a test's own windows for a while, as a modal loop would.

#include <chrono>

namespace desktoptest {

// Dispatches this thread's messages for `time`. A WM_QUIT is dropped: the loop outside ends
// the program.
void pumpMessagesFor(std::chrono::milliseconds time);

}  // namespace desktoptest
