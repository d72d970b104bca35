#pragma once
// A screen reader's questions to another program's window, each one timed: a client that
// waits seconds for an answer leaves its user hearing nothing.

#include <chrono>
#include <string>
#include <vector>

#include "win32/windows_api.h"

namespace desktoptest {

struct TimedCall {
    std::string what;  // "get_accName", ...
    HRESULT result = E_FAIL;
    std::chrono::milliseconds took{0};
};

// Gets the window's client object and asks it for its name, role and state (of the object
// itself), does its default action when doDefaultAction is set, and releases it; every step
// in the order done. The object is not asked further once a step fails.
std::vector<TimedCall> timedAccessibleCalls(HWND hwnd, bool doDefaultAction = false);

}  // namespace desktoptest
