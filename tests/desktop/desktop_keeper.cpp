// Keeps Wine's virtual desktop open for a whole test run: a hidden window on it and nothing
// else. Without a program on it the desktop closes a moment after each test's last window,
// and a program that starts while it closes has its first window refused by X (BadWindow).
// The run ends it with its Wine server.
#include <windows.h>

namespace {

LRESULT CALLBACK keeperProcedure(HWND window, UINT message, WPARAM w, LPARAM l) noexcept {
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = keeperProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"QbDesktopKeeper";
    if (RegisterClassW(&windowClass) == 0) return 1;
    // Never shown: the tests find their programs' windows by process and look at the screen.
    if (CreateWindowExW(WS_EX_TOOLWINDOW, L"QbDesktopKeeper", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                        nullptr, instance, nullptr) == nullptr) {
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
