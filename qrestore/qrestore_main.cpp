// The qrestore program: initialise the application, set its title, create the restore
// window and run the message loop until the window is closed.

#include <exception>

#include "gui/application.h"
#include "qrestore/przywroc.h"
#include "win32/dll_search.h"
#include "win32/windows_api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    win32::restrictDllSearch();
    try {
        gui::Application->Initialize();
        gui::Application->setTitle("Przywracanie wykorzystanych pytań");
        gui::Application->CreateForm(Form1);
        gui::Application->Run();
        return 0;
    } catch (...) {
        // The window could not be built: report it and stop.
        gui::Application->handleException(std::current_exception());
        return 1;
    }
}
