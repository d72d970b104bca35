/*
 * Judges top-level windows from outside their program and puts a window of the test's own among
 * them. taskbarWindows passes a Search through EnumWindows to collect, which filters by process,
 * visibility and style. CoveringWindow takes the foreground when built and has no message loop, so
 * its owner has to call pumpMessages while waiting.
 */
#include "desktop/taskbar.h"

namespace desktoptest {

namespace {

struct Search {
    DWORD processId;
    std::vector<HWND> windows;
};

// Returns TRUE for a rejected window as well, since FALSE would stop the enumeration.
BOOL CALLBACK collect(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId || !IsWindowVisible(hwnd)) return TRUE;
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // An owned dialog fails this test, and so does a tool window; WS_EX_APPWINDOW lets either in
    // below.
    const bool unownedAppWindow =
        GetWindow(hwnd, GW_OWNER) == nullptr && (exStyle & WS_EX_TOOLWINDOW) == 0;
    if (unownedAppWindow || (exStyle & WS_EX_APPWINDOW) != 0) search->windows.push_back(hwnd);
    return TRUE;
}

LRESULT CALLBACK coverProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<HWND> taskbarWindows(DWORD processId) {
    Search search{processId, {}};
    // EnumWindows returns only after the last callback, so a pointer to the local is valid
    // throughout.
    EnumWindows(&collect, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

void clickTaskbarButton(HWND hwnd) {
    SetForegroundWindow(hwnd);
}

CoveringWindow::CoveringWindow(const RECT& area) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &coverProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // A class brush may be a system colour index plus one; the one keeps index 0 apart from a null
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"DesktopTestCover";
    RegisterClassW(&windowClass);  // a second registration fails harmlessly
    hwnd_ = CreateWindowExW(0, L"DesktopTestCover", L"cover", WS_POPUP | WS_VISIBLE, area.left,
                            area.top, area.right - area.left, area.bottom - area.top, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(hwnd_);
    pumpMessages();
}

// The null window filter takes messages for every window of the calling thread, so this has to run
// on the thread that built the object. It returns once the queue is empty.
void CoveringWindow::pumpMessages() const {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

CoveringWindow::~CoveringWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

bool isAbove(HWND window, HWND other) {
    // Climbs from other towards the top, starting one above it, so a window is not above itself.
    for (HWND above = GetWindow(other, GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV)) {
        if (above == window) return true;
    }
    return false;
}

}  // namespace desktoptest
