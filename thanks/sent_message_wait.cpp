#include "thanks/sent_message_wait.h"

#include <vector>

namespace thanks {

namespace {

// The window through which COM hands a single-threaded apartment its incoming calls.
constexpr wchar_t kComWindowClass[] = L"OleMainThreadWndClass";

bool isComWindow(HWND window) {
    wchar_t name[64]{};
    return GetClassNameW(window, name, 64) > 0 && lstrcmpW(name, kComWindowClass) == 0;
}

BOOL CALLBACK collectComWindow(HWND window, LPARAM found) {
    if (isComWindow(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// COM's windows of this thread: a top-level hidden window on some systems, a message-only
// one on others. COM makes it when it first hands out an object, perhaps during the wait.
std::vector<HWND> comWindowsOfThisThread() {
    std::vector<HWND> found;
    const DWORD thread = GetCurrentThreadId();
    EnumThreadWindows(thread, collectComWindow, reinterpret_cast<LPARAM>(&found));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kComWindowClass, nullptr);
         window != nullptr;
         window = FindWindowExW(HWND_MESSAGE, window, kComWindowClass, nullptr)) {
        if (GetWindowThreadProcessId(window, nullptr) == thread) found.push_back(window);
    }
    return found;
}

// Delivers every message sent from another thread and every call that COM posted for this
// thread's objects; removes and dispatches nothing else.
void answerCallers() {
    MSG message{};
    // Marks what is queued now as seen, so that the next wait wakes only for what comes
    // later; COM's messages that came before are taken below.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE);
    for (HWND window : comWindowsOfThisThread()) {
        while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
}

}  // namespace

DWORD waitAnsweringSentMessages(HANDLE handle, DWORD milliseconds) {
    const ULONGLONG start = GetTickCount64();
    // A sent message or a COM call that was already waiting is answered at once.
    answerCallers();
    for (;;) {
        DWORD remaining = INFINITE;
        if (milliseconds != INFINITE) {
            const ULONGLONG spent = GetTickCount64() - start;
            remaining = spent >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - spent);
        }
        const DWORD result =
            MsgWaitForMultipleObjectsEx(1, &handle, remaining, QS_SENDMESSAGE | QS_POSTMESSAGE, 0);
        if (result != WAIT_OBJECT_0 + 1) return result;
        answerCallers();
    }
}

}  // namespace thanks
