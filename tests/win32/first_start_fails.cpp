// A program that ends abnormally on its first start only, for the tests of what the test
// runners start again. Its working folder says what it does:
//   starts.txt   gets a line at each start that reaches the program's code
//   abort        the first start aborts (and leaves "aborted" behind)
//   refuse-dll   the first start is ended by the loader: its DLL's initialisation fails
//   map-refused  the first start ends as Wine's when it cannot map a new process's shared
//                user data: its message on standard error, exit status 1, nothing else
//   window       a start that goes on shows a window of class FirstStartWindow until it is
//                ended; without it the program says "started" and exits with 0
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" __declspec(dllimport) int firstStartRefusalLoaded();

namespace {

bool exists(const wchar_t* name) {
    return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
}

void noteStart() {
    const HANDLE starts = CreateFileW(L"starts.txt", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (starts == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(starts, "start\r\n", 7, &written, nullptr);
    CloseHandle(starts);
}

// True only for the first caller in this folder.
bool firstTime(const wchar_t* marker) {
    const HANDLE file =
        CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) noexcept {
    return DefWindowProcW(window, message, w, l);
}

int showWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"FirstStartWindow";
    RegisterClassW(&windowClass);
    CreateWindowW(L"FirstStartWindow", L"First start", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                  200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

}  // namespace

int main() {
    noteStart();
    if (exists(L"abort") && firstTime(L"aborted")) std::abort();
    if (exists(L"map-refused") && firstTime(L"refused")) {
        // Byte for byte as Wine's Unix side writes it: no carriage return.
        const char said[] =
            "err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: "
            "c0000018\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), said, sizeof said - 1, &written, nullptr);
        return 1;
    }
    if (firstStartRefusalLoaded() != 1) return 2;
    if (exists(L"window")) return showWindow();
    std::puts("started");
    return 0;
}
