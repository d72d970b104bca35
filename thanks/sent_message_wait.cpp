#include "thanks/sent_message_wait.h"

namespace thanks {

DWORD waitAnsweringSentMessages(HANDLE handle, DWORD milliseconds) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        DWORD remaining = INFINITE;
        if (milliseconds != INFINITE) {
            const ULONGLONG spent = GetTickCount64() - start;
            remaining = spent >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - spent);
        }
        // MWMO_INPUTAVAILABLE: a sent message that was already waiting also wakes the wait.
        const DWORD result =
            MsgWaitForMultipleObjectsEx(1, &handle, remaining, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (result != WAIT_OBJECT_0 + 1) return result;
        // Delivers every message sent from another thread; removes and dispatches nothing
        // that was posted.
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace thanks
