/*
 * Empties the thread's message queue, sleeps 10 ms and repeats until the deadline, which is
 * checked between rounds, so a slow handler can overrun it.
 */
#include "message_pump.h"

#include "win32/windows_api.h"

namespace desktoptest {

void pumpMessagesFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

}  // namespace desktoptest
