/*
 * Turns the user's single answer into its consequences. Accepting runs the launcher component,
 * whose after-event opens the thanks page and closes the window; declining opens the other page
 * and closes at once. Both click handlers first go through takeAnswer and share its flag, so a
 * second click on either button has no effect.
 */
#include "thanks/main.h"

#include <string>

#include "gui/application.h"
#include "thanks/offer_site.h"
#include "thanks/shell_system.h"
#include "win32/scoped.h"
#include "win32/utf16.h"

TForm1* Form1 = nullptr;

namespace {

const std::string kThanksPage = std::string(thanks::kOfferSite) + "/startpage/thanks.html";
const std::string kDeclinedPage = std::string(thanks::kOfferSite) + "/startpage/declined.html";

}  // namespace

TForm1::TForm1(gui::TComponent* Owner) : gui::TForm(Owner) {
    gui::loadForm(*this, kForm1Definition);
}

bool TForm1::takeAnswer() {
    if (answered_) return false;
    answered_ = true;
    return true;
}

void TForm1::FlatSpeedButton1Click(gui::TObject*) {
    if (!takeAnswer()) return;
    sfAppExec1->Execute();
}

void TForm1::FlatSpeedButton2Click(gui::TObject*) {
    if (!takeAnswer()) return;
    ShellOpen(kDeclinedPage);
    close();
}

// Whether the installer ran, and how it ended, makes no difference here.
void TForm1::sfAppExec1AfterExecute(gui::TObject*) {
    ShellOpen(kThanksPage);
    close();
}

HINSTANCE TForm1::ShellOpen(std::string_view File, std::optional<std::string_view> Parameters) {
    // A string_view need not end in a null character, which the shell needs, so both texts are
    // copied into locals that outlive the call; absent Parameters go as null, not as an empty
    // string.
    const std::wstring file = win32::toWide(File);
    const std::wstring parameters = Parameters ? win32::toWide(*Parameters) : std::wstring();
    // The shell may hand the address to extensions that need COM on this thread.
    win32::ComScope com;
    return thanks::shellSystem().shellExecute(gui::Application->Handle(), L"open", file.c_str(),
                                              Parameters ? parameters.c_str() : nullptr, L".",
                                              SW_SHOWNORMAL);
}
