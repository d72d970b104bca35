/*
 * Turns a BN_CLICKED notification into OnClick, leaving other messages to the caller.
 */
#include "gui/button.h"

namespace gui {

bool TButton::reflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
    click();
    result = 0;
    return true;
}

}  // namespace gui
