#pragma once
// OwnedWindow: the one owner of a window the layer creates; it destroys the window when it
// goes, or when given another. Every other holder of the handle has a Window, which owns
// nothing.

#include "gui/window.h"

namespace gui {

class OwnedWindow : public Window {
  public:
    OwnedWindow() = default;
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    ~OwnedWindow() { reset(); }

    // Destroys the window held, if any, and takes hwnd.
    void reset(HWND hwnd = nullptr);
    // Gives the window up without destroying it: it has been destroyed already.
    void release() { hwnd_ = nullptr; }
};

}  // namespace gui
