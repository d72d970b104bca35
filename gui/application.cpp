#include "gui/application.h"

#include <stdexcept>
#include <vector>

#include "gui/application_title.h"
#include "gui/exception_text.h"
#include "gui/form.h"
#include "win32/utf16.h"

namespace gui {

namespace {

TApplication theApplication;

std::wstring executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The application's windows that a modal message box disables, and gives back.
class DisabledTaskWindows {
  public:
    explicit DisabledTaskWindows(HWND except) : except_(except) {
        EnumThreadWindows(GetCurrentThreadId(), &DisabledTaskWindows::disable,
                          reinterpret_cast<LPARAM>(this));
    }
    ~DisabledTaskWindows() {
        for (HWND hwnd : windows_) {
            if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
        }
    }
    DisabledTaskWindows(const DisabledTaskWindows&) = delete;
    DisabledTaskWindows& operator=(const DisabledTaskWindows&) = delete;

  private:
    static BOOL CALLBACK disable(HWND hwnd, LPARAM self) noexcept {
        auto* windows = reinterpret_cast<DisabledTaskWindows*>(self);
        if (hwnd != windows->except_ && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
            EnableWindow(hwnd, FALSE);
            // Cannot fail for lack of memory in practice; a window left enabled is harmless.
            try {
                windows->windows_.push_back(hwnd);
            } catch (...) {
                EnableWindow(hwnd, TRUE);
            }
        }
        return TRUE;
    }

    HWND except_;
    std::vector<HWND> windows_;
};

}  // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    destroyComponents();
    destroyWindow();
}

void TApplication::Initialize() {}

std::string TApplication::Title() const {
    return win32::toUtf8(titleSet_ ? title_ : titleFromExecutablePath(executablePath()));
}

void TApplication::setTitle(std::string_view title) {
    title_ = win32::toWide(title);
    titleSet_ = true;
    if (windowHandle() != nullptr) SetWindowTextW(windowHandle(), title_.c_str());
}

HWND TApplication::Handle() {
    if (windowHandle() == nullptr) {
        const HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
        const wchar_t* className = registerClass(L"TApplication", 0, icon);
        // Hidden, without size, at the screen's centre, so that boxes it owns appear there.
        createWindow(className, 0, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU,
                     win32::toWide(Title()).c_str(), GetSystemMetrics(SM_CXSCREEN) / 2,
                     GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr);
    }
    return windowHandle();
}

void TApplication::Run() {
    Handle();
    if (mainForm_ != nullptr) mainForm_->show();
    MSG message{};
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        processMessage(message);
    }
    terminated_ = true;
    mainForm_ = nullptr;
    destroyComponents();
}

void TApplication::processMessage(MSG& message) {
    try {
        HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && isFormWindow(root) && IsDialogMessageW(root, &message)) return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    } catch (...) {
        handleException(std::current_exception());
    }
}

bool TApplication::isFormWindow(HWND hwnd) const {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(Components(i));
        if (form != nullptr && form->HandleAllocated() && form->Handle() == hwnd) return true;
    }
    return false;
}

void TApplication::terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

int TApplication::messageBox(std::string_view text, std::string_view caption, unsigned flags) {
    HWND owner = Handle();
    HWND active = GetActiveWindow();
    HWND focus = GetFocus();
    int answer = 0;
    {
        DisabledTaskWindows disabled(owner);
        answer =
            MessageBoxW(owner, win32::toWide(text).c_str(), win32::toWide(caption).c_str(), flags);
    }
    if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
    return answer;
}

void TApplication::handleException(std::exception_ptr error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            if (OnException) {
                OnException(this, exception);
            } else {
                showException(exception.what());
            }
        } catch (...) {
            const std::runtime_error unknown("Unknown exception");
            if (OnException) {
                OnException(this, unknown);
            } else {
                showException(unknown.what());
            }
        }
    } catch (...) {
        // The report itself failed (no memory, a throwing OnException): there is nobody
        // left to tell, and the loop must go on.
    }
}

void TApplication::showException(std::string_view message) {
    messageBox(exceptionReportText(message), Title(), MB_OK | MB_ICONSTOP);
}

}  // namespace gui
