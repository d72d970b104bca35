#include "user_input.h"

#include <vector>

namespace uitest {

namespace {

void send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(30);  // let the input reach the desktop before the next step
}

INPUT mouse(DWORD flags, POINT screen = {}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = MulDiv(screen.x, 65535, width - 1);
    input.mi.dy = MulDiv(screen.y, 65535, height - 1);
    input.mi.dwFlags = flags;
    return input;
}

INPUT key(WORD virtualKey, WORD scan, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
    return input;
}

}  // namespace

void moveMouseTo(POINT screen) {
    send({mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen)});
}

void clickAt(POINT screen) {
    // A real move first: a window that appeared under a resting pointer does not receive
    // the click until the pointer has moved.
    send({mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, {screen.x + 1, screen.y + 1})});
    send({mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen)});
    send({mouse(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE, screen)});
    send({mouse(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE, screen)});
}

void pressKey(WORD virtualKey) {
    const WORD scan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    send({key(virtualKey, scan, 0), key(virtualKey, scan, KEYEVENTF_KEYUP)});
}

void typeText(std::wstring_view text) {
    for (wchar_t c : text) {
        send({key(0, c, KEYEVENTF_UNICODE), key(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)});
    }
}

}  // namespace uitest
