#include "gui/owned_window.h"

namespace gui {

void OwnedWindowTraits::close(HWND hwnd) {
    // The creator's slot of a window names, on the layer's own windows, the object that
    // hears its messages. It is cleared first: that object may be half destroyed, and from
    // now on the window's end gets the system's handling only.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

}  // namespace gui
