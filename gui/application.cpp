#include "gui/application.h"

#include <objbase.h>

#include <stdexcept>
#include <vector>

#include "gui/application_title.h"
#include "gui/failure_reports.h"
#include "gui/form.h"
#include "text_formats/error_box_text.h"
#include "win32/executable_path.h"
#include "win32/utf16.h"

namespace gui {

namespace {

TApplication theApplication;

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

// The topmost visible and enabled window that `owner` owns, or null.
HWND topOwnedWindow(HWND owner) {
    for (HWND hwnd = GetWindow(owner, GW_HWNDFIRST); hwnd != nullptr;
         hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (GetWindow(hwnd, GW_OWNER) == owner && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
            return hwnd;
        }
    }
    return nullptr;
}

// Posted to the application's window when it has been activated: the window on top of it
// takes the activation once the activation itself is over.
constexpr UINT kActivateTopWindow = WM_APP + 1;

void reportToTheApplication(std::exception_ptr error) noexcept {
    Application->handleException(error);
}

}  // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr), WindowTarget(window_) {
    setExceptionSink(&reportToTheApplication);
    setFormHost(this);
}

TApplication::~TApplication() {
    setFormHost(nullptr);
    setExceptionSink(nullptr);
    destroyComponents();
    window_.reset();
}

void TApplication::Initialize() {
    // COM on the program's thread for its whole life: the objects that its windows hand to
    // assistive technology live in this apartment and are called through its messages.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

std::string TApplication::Title() const {
    return win32::toUtf8(titleSet_ ? title_ : titleFromExecutablePath(win32::executablePath()));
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
        // Without size, at the screen's centre, so that boxes it owns appear there. It is
        // unowned and no tool window, so the shell gives it the program's taskbar button.
        createWindow(className, 0, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU,
                     win32::toWide(Title()).c_str(), GetSystemMetrics(SM_CXSCREEN) / 2,
                     GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr);
        // Set on the window too: the shell asks the window, and may not read another
        // program's class.
        if (windowHandle() != nullptr && icon != nullptr) {
            SendMessageW(windowHandle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            SendMessageW(windowHandle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        }
    }
    return windowHandle();
}

void TApplication::Run() {
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    if (mainForm_ != nullptr) mainForm_->show();
    MSG message{};
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        processMessage(message);
    }
    terminated_ = true;
    mainForm_ = nullptr;
    destroyComponents();
    if (windowHandle() != nullptr) ShowWindow(windowHandle(), SW_HIDE);
}

LRESULT TApplication::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE)
                PostMessageW(windowHandle(), kActivateTopWindow, 0, 0);
            return 0;
        case kActivateTopWindow:
            activateTopWindow();
            return 0;
        case WM_CLOSE:
            // Close on the taskbar button's menu closes the program as the main form does.
            if (mainForm_ != nullptr) {
                mainForm_->close();
            } else {
                terminate();
            }
            return 0;
        default:
            return defaultHandling(message, wParam, lParam);
    }
}

void TApplication::activateTopWindow() {
    if (GetActiveWindow() != windowHandle()) return;  // something else took it meanwhile
    // The owned window that was active last (the form, or an open message box), else the
    // topmost owned window that takes input, else the main form.
    HWND target = GetLastActivePopup(windowHandle());
    if (target == windowHandle() || !IsWindowVisible(target))
        target = topOwnedWindow(windowHandle());
    if (target == nullptr && mainForm_ != nullptr && mainForm_->Visible()) {
        target = mainForm_->Handle();
    }
    if (target != nullptr && target != windowHandle() && IsWindowVisible(target) &&
        IsWindowEnabled(target)) {
        SetForegroundWindow(target);
        // Wine now and then makes a window the foreground without raising it (seen under
        // load, with another program's window over it): it is put on top as well, which
        // Windows' own activation does anyway.
        BringWindowToTop(target);
    }
}

void TApplication::processMessage(MSG& message) {
    if (isUserInput(message.message)) FailureReports::userInputSeen();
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
        if (form != nullptr && form->handleAllocated() && form->Handle() == hwnd) return true;
    }
    return false;
}

void TApplication::terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

bool TApplication::closeEndsApplication(const TForm* form) {
    if (form == nullptr || form != mainForm_) return false;
    terminate();
    return true;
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
    messageBox(text_formats::errorBoxText(message), Title(), MB_OK | MB_ICONSTOP);
}

}  // namespace gui
