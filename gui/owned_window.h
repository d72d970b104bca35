#pragma once
// OwnedWindow: the one owner of a window the layer creates; it destroys the window when it
// goes, or when given another. Every other holder of the handle has a Window, which owns
// nothing.

#include "gui/window.h"
#include "win32/scoped.h"

namespace gui {

struct OwnedWindowTraits {
    using Handle = HWND;
    static constexpr Handle empty() { return nullptr; }
    static bool held(Handle hwnd) { return hwnd != nullptr; }
    static void close(Handle hwnd);
};

class OwnedWindow : public win32::UniqueHandle<OwnedWindowTraits> {
  public:
    OwnedWindow() = default;
    // A window target refers to its owner for the window's whole life: it stays in place.
    OwnedWindow(OwnedWindow&&) = delete;
    OwnedWindow& operator=(OwnedWindow&&) = delete;

    // release() gives the window up without destroying it: it has been destroyed already.

    // The window's outer rectangle in its parent's client coordinates.
    RECT placeInParent() const { return Window(get()).placeInParent(); }
};

}  // namespace gui
