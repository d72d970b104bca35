#pragma once
// TsfAppExec: a non-visual component of a form that starts a program with its parameters
// and show mode, optionally waits for it to end, records the outcome in ResultCode and
// ExitCode, raises BeforeExecute and AfterExecute around each launch, and posts
// WM_APPEXECDONE to its form after every successful start.

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/component.h"

namespace gui {
class TForm;
}

namespace thanks {

// The show mode requested for a started program; the ordinal indexes kShowCommands.
enum TsfShowType : std::uint8_t {
    sstHide,
    sstMinimize,
    sstRestore,
    sstShow,
    sstShowMaximized,
    sstShowMinimized,
    sstShowMinNoActive,
    sstShowNA,
    sstShowNoActivate,
    sstShowNormal,
};

// Posted to the owner form after every successful start: wParam 0, lParam the 32 bits of
// ExitCode at that moment.
inline constexpr unsigned WM_APPEXECDONE = 32239;

template <class Form>
struct LauncherSettings {
    std::string_view ApplicationName;
    std::string_view Parameters;
    TsfShowType ShowType = sstShowNormal;
    bool Wait = true;
    gui::FormHandler<Form> BeforeExecute = nullptr;
    gui::FormHandler<Form> AfterExecute = nullptr;
};

class TsfAppExec : public gui::TComponent {
  public:
    template <class Form>
    using Settings = LauncherSettings<Form>;
    template <class Form>
    void applySettings(const LauncherSettings<Form>& settings, Form& form) {
        setApplicationName(settings.ApplicationName);
        setParameters(settings.Parameters);
        setShowType(settings.ShowType);
        setWait(settings.Wait);
        BeforeExecute = gui::bindHandler(form, settings.BeforeExecute);
        AfterExecute = gui::bindHandler(form, settings.AfterExecute);
    }

    // The launcher belongs on a form (or a class derived from one). For any other owner, or
    // none, it shows "TsfExec can only be placed in a form" and returns null; nothing stays
    // registered with the owner.
    static TsfAppExec* create(gui::TComponent* owner);

    // UTF-8. The command line is ApplicationName, one blank, Parameters, nothing quoted.
    const std::string& ApplicationName() const { return applicationName_; }
    void setApplicationName(std::string_view name) { applicationName_ = name; }
    const std::string& Parameters() const { return parameters_; }
    void setParameters(std::string_view parameters) { parameters_ = parameters; }
    TsfShowType ShowType() const { return showType_; }
    void setShowType(TsfShowType showType) { showType_ = showType; }
    bool Wait() const { return wait_; }
    void setWait(bool wait) { wait_ = wait; }

    // -1 after a successful start; after a failed one the system's error code; 0 before the
    // first launch reaches the start.
    std::int32_t ResultCode() const { return resultCode_; }
    // Exit code of the last program that Execute waited for (0 when the wait failed).
    std::uint32_t ExitCode() const { return exitCode_; }

    // Called first and last in Execute, with the launcher as sender. AfterExecute also runs
    // after a failed start, but not when an exception has left Execute.
    gui::TNotifyEvent BeforeExecute;
    gui::TNotifyEvent AfterExecute;

    // Starts the program as configured; the outcome is read afterwards from ResultCode and
    // ExitCode. A failed start is reported there, never thrown.
    void Execute();

  private:
    explicit TsfAppExec(gui::TForm& ownerForm);
    // Everything that needs the command-line buffer, which is released when it returns.
    void launch();

    gui::TForm* ownerForm_;
    std::string applicationName_;
    std::string parameters_;
    TsfShowType showType_ = sstShowNormal;
    bool wait_ = true;
    std::int32_t resultCode_ = 0;
    std::uint32_t exitCode_ = 0;
};

}  // namespace thanks
