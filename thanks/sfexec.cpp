#include "thanks/sfexec.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "gui/form.h"
#include "thanks/launcher_system.h"
#include "thanks/program_search.h"
#include "win32/scoped.h"
#include "win32/utf16.h"
#include "win32/windows_api.h"

namespace thanks {

namespace {

// The system's show command for each TsfShowType, indexed by its ordinal.
constexpr std::array<WORD, 10> kShowCommands = {
    SW_HIDE,          SW_MINIMIZE,        SW_RESTORE, SW_SHOW,           SW_SHOWMAXIMIZED,
    SW_SHOWMINIMIZED, SW_SHOWMINNOACTIVE, SW_SHOWNA,  SW_SHOWNOACTIVATE, SW_SHOWNORMAL,
};

// The program file that CreateProcessW is asked for, always by its full path: a name
// without a folder part is looked up (never in the current directory), one with a folder
// part is resolved from the running program's folder. No path: the system's code for it.
struct ProgramToStart {
    std::optional<std::wstring> path;
    DWORD error = ERROR_SUCCESS;
};

ProgramToStart programToStart(const std::wstring& name) {
    const bool folderPart = hasFolderPart(name);
    ProgramToStart program{.path = folderPart ? resolveProgramPath(name) : locateProgram(name)};
    if (!program.path) program.error = folderPart ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    return program;
}

// After a successful start, however the launch goes on: the process handle is closed, then
// the form is told with the exit code as it stands (lParam: its 32 bits, zero-extended).
class EndOfLaunch {
  public:
    EndOfLaunch(win32::ScopedHandle process, gui::TForm& form, const std::uint32_t& exitCode)
        : process_(std::move(process)), form_(form), exitCode_(exitCode) {}
    EndOfLaunch(const EndOfLaunch&) = delete;
    EndOfLaunch& operator=(const EndOfLaunch&) = delete;
    ~EndOfLaunch() {
        process_.reset();
        // The form's window is asked for here, where it is needed: a window that cannot be
        // made must not cost the wait or AfterExecute. Without one there is nobody to tell,
        // and a window destroyed meanwhile is not made again.
        HWND window = nullptr;
        try {
            window = form_.handleUnlessDestroyed();
        } catch (...) {
            window = nullptr;
        }
        if (window != nullptr)
            PostMessageW(window, WM_APPEXECDONE, 0, static_cast<LPARAM>(exitCode_));
    }

    HANDLE process() const { return process_.get(); }

  private:
    win32::ScopedHandle process_;
    gui::TForm& form_;
    const std::uint32_t& exitCode_;
};

}  // namespace

TsfAppExec* TsfAppExec::create(gui::TComponent* owner) {
    auto* form = dynamic_cast<gui::TForm*>(owner);
    if (form == nullptr) {
        launcherSystem().messageBox("TsfExec can only be placed in a form", "Error", MB_OK);
        return nullptr;
    }
    return new TsfAppExec(*form);
}

TsfAppExec::TsfAppExec(gui::TForm& ownerForm) : TComponent(&ownerForm), ownerForm_(&ownerForm) {}

void TsfAppExec::Execute() {
    // The handler may still change this very launch: the properties are read after it.
    if (BeforeExecute) BeforeExecute(this);
    launch();
    // The command line is gone and, after a start, the end message posted.
    if (AfterExecute) AfterExecute(this);
}

void TsfAppExec::launch() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.wShowWindow = kShowCommands.at(showType_);
    startup.dwFlags = STARTF_USESHOWWINDOW;

    const std::wstring programName = win32::toWide(applicationName_);
    // Written to by the system, hence a buffer of our own; released when this returns.
    std::wstring commandLine = programName + L' ' + win32::toWide(parameters_);
    const ProgramToStart program = programToStart(programName);
    if (!program.path) {
        resultCode_ = static_cast<std::int32_t>(program.error);
        return;
    }

    PROCESS_INFORMATION started{};
    if (!launcherSystem().createProcess(program.path->c_str(), commandLine.data(), nullptr, nullptr,
                                        FALSE, 0, nullptr, nullptr, &startup, &started)) {
        resultCode_ = static_cast<std::int32_t>(GetLastError());
        return;
    }
    resultCode_ = -1;
    win32::ScopedHandle(started.hThread).reset();  // not needed
    EndOfLaunch end(win32::ScopedHandle(started.hProcess), *ownerForm_, exitCode_);
    if (!wait_) return;
    if (launcherSystem().waitForProcess(end.process(), INFINITE) == WAIT_FAILED) {
        exitCode_ = 0;
    } else {
        DWORD exitCode = exitCode_;  // left as it was if the query fails
        GetExitCodeProcess(end.process(), &exitCode);
        exitCode_ = exitCode;
    }
}

}  // namespace thanks
