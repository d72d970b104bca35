#pragma once
// What a form asks of the application that holds it: the window that owns every form (it
// carries the program's taskbar button), and whether closing a form ends the program. The
// application is the host; forms know it only through this, so the two do not depend on
// each other.

#include "win32/windows_api.h"

namespace gui {

class TForm;

class FormHost {
  public:
    // The owner of every form's window.
    virtual HWND Handle() = 0;
    // Closing the main form ends the application: true when form was it.
    virtual bool closeEndsApplication(const TForm* form) = 0;

  protected:
    FormHost() = default;
    FormHost(const FormHost&) = default;
    FormHost& operator=(const FormHost&) = default;
    ~FormHost() = default;
};

// The host while there is one (the application, from its construction to its end); null
// otherwise: a form is then owned by no window, and closing it hides it.
FormHost* formHost();
void setFormHost(FormHost* host);

}  // namespace gui
