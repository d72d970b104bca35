// The thanks program: initialise the application, create the offer window and run the
// message loop until the window is closed. No title is set: it follows the executable's
// name.

#include <exception>

#include "gui/application.h"
#include "thanks/main.h"
#include "win32/dll_search.h"
#include "win32/windows_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win32::restrictDllSearch();
    try {
        gui::Application->Initialize();
        gui::Application->CreateForm(Form1);
        gui::Application->Run();
        return 0;
    } catch (...) {
        // The window could not be built (a banner that cannot be decoded): report it and
        // stop without showing it.
        gui::Application->handleException(std::current_exception());
        return 1;
    }
}
