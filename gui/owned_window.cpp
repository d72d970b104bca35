#include "gui/owned_window.h"

#include <utility>

namespace gui {

void OwnedWindow::reset(HWND hwnd) {
    if (HWND old = std::exchange(hwnd_, hwnd); old != nullptr) {
        // The creator's slot of a window names, on the layer's own windows, the object that
        // hears its messages. It is cleared first: that object may be half destroyed, and
        // from now on the window's end gets the system's handling only.
        SetWindowLongPtrW(old, GWLP_USERDATA, 0);
        DestroyWindow(old);
    }
}

}  // namespace gui
