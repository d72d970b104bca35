#pragma once
// TApplication: the program's application object, reached through the global Application.
// It owns the forms, runs the message loop with dialog keyboard handling, ends when the main
// form closes, and reports exceptions that reach a window procedure or the loop.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "gui/component.h"
#include "gui/form_host.h"
#include "gui/owned_window.h"
#include "gui/window_target.h"

namespace gui {

class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent, public FormHost, private WindowTarget {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // UTF-8. Until one is set, the title follows the executable's name.
    std::string Title() const;
    void setTitle(std::string_view title);

    // The application's own window: it carries the taskbar button with the title and the
    // application icon, and owns the forms and the message boxes. It is shown, without
    // size, while the message loop runs; activating it (a click on the taskbar button)
    // activates the window last active on top of it.
    HWND Handle() override;

    // Creates a form owned by the application; the first one becomes the main form.
    template <class Form>
    void CreateForm(Form*& reference) {
        reference = new Form(this);
        if (mainForm_ == nullptr) mainForm_ = reference;
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and processes messages until the application terminates; the
    // forms are destroyed when the loop has ended.
    void Run();
    void terminate();
    // The main form's close terminates the application.
    bool closeEndsApplication(const TForm* form) override;
    bool Terminated() const { return terminated_; }

    // A message box modal to all of the application's windows, owned by Handle().
    int messageBox(std::string_view text, std::string_view caption, unsigned flags);

    // Replaces the default exception report when set.
    TExceptionEvent OnException;
    // Hands an exception to OnException or to the default report; never throws. It is the
    // window layer's exception sink while the application exists.
    void handleException(std::exception_ptr error) noexcept;
    // The default report: the message (with the final full stop rule) in a message box
    // captioned with the title, with the stop icon and one OK button.
    void showException(std::string_view message);

  protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void processMessage(MSG& message);
    void activateTopWindow();
    bool isFormWindow(HWND hwnd) const;

    OwnedWindow window_;
    std::wstring title_;
    bool titleSet_ = false;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;

}  // namespace gui
