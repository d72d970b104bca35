#pragma once
// Unit main: the offer window. Its layout, texts, colours, the launcher's settings and the
// wiring are the form definition in main_form.cpp; here are its components, its three
// handlers and its shell-open operation.

#include <optional>
#include <string_view>

#include "gui/bevel.h"
#include "gui/flat_speed_button.h"
#include "gui/form.h"
#include "gui/form_definition.h"
#include "gui/gif_animator.h"
#include "thanks/sfexec.h"
#include "win32/windows_api.h"

class TForm1 : public gui::TForm {
  public:
    explicit TForm1(gui::TComponent* Owner);

    gui::TRxGIFAnimator* RxGIFAnimator1 = nullptr;
    gui::TFlatSpeedButton* FlatSpeedButton1 = nullptr;
    gui::TFlatSpeedButton* FlatSpeedButton2 = nullptr;
    gui::TBevel* Bevel1 = nullptr;
    thanks::TsfAppExec* sfAppExec1 = nullptr;

    // "I ACCEPT": starts the installer; what follows it happens in sfAppExec1AfterExecute.
    void FlatSpeedButton1Click(gui::TObject* Sender);
    // "Decline": the declined page, then the window closes.
    void FlatSpeedButton2Click(gui::TObject* Sender);
    // The installer has ended or could not start: the thank-you page, then the window
    // closes.
    void sfAppExec1AfterExecute(gui::TObject* Sender);

    // Opens File (with Parameters, when given) through the shell's "open" in the current
    // directory, owned by the application's hidden window. Returns the shell's result; a
    // value of 32 or less means failure.
    HINSTANCE ShellOpen(std::string_view File,
                        std::optional<std::string_view> Parameters = std::nullopt);

  private:
    // The user answers once: true from the first click on either button on. The shell and
    // the installer's wait can run message loops inside a handler, so a click queued
    // meanwhile may reach a button again; it does nothing.
    bool answered_ = false;
    // Whether this click is the answer; marks it taken.
    bool takeAnswer();
};

// The window's form definition.
extern const gui::FormDefinition<TForm1> kForm1Definition;

extern TForm1* Form1;
