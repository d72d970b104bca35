/*
 * Each probe opens a COM scope, fetches the window's client object and questions it about itself.
 * Only a missing object leaves accessibleView without a result; a single getter that fails just
 * leaves its field empty or zero.
 */
#include "desktop/accessible_probe.h"

#include <oleacc.h>

#include "win32/scoped.h"

namespace desktoptest {

namespace {

VARIANT self() {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

template <class Getter>
std::wstring text(Getter getter) {
    BSTR value = nullptr;
    std::wstring result;
    // The length comes from the BSTR itself, so embedded null characters survive; freeing a null
    // BSTR is allowed.
    if (SUCCEEDED(getter(&value)) && value != nullptr) result.assign(value, SysStringLen(value));
    SysFreeString(value);
    return result;
}

win32::ComRef<IAccessible> clientObject(HWND hwnd) {
    win32::ComRef<IAccessible> object;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(object.out())))) {
        object.reset();
    }
    return object;
}

long longOf(IAccessible* object,
            HRESULT (STDMETHODCALLTYPE IAccessible::*getter)(VARIANT, VARIANT*)) {
    VARIANT value;
    VariantInit(&value);
    long result = 0;
    // A role may also come as a string; it then reads as 0, and VariantClear frees the string.
    if (SUCCEEDED((object->*getter)(self(), &value)) && value.vt == VT_I4) result = value.lVal;
    VariantClear(&value);
    return result;
}

}  // namespace

std::optional<AccessibleView> accessibleView(HWND hwnd) {
    // Declared before the object and so destroyed after it: the interface is released while the
    // scope still stands.
    const win32::ComScope com;
    const win32::ComRef<IAccessible> object = clientObject(hwnd);
    if (!object) return std::nullopt;
    AccessibleView view;
    view.role = longOf(object.get(), &IAccessible::get_accRole);
    view.state = longOf(object.get(), &IAccessible::get_accState);
    view.name = text([&](BSTR* out) { return object->get_accName(self(), out); });
    view.description = text([&](BSTR* out) { return object->get_accDescription(self(), out); });
    view.defaultAction = text([&](BSTR* out) { return object->get_accDefaultAction(self(), out); });
    return view;
}

bool doDefaultAction(HWND hwnd) {
    const win32::ComScope com;
    const win32::ComRef<IAccessible> object = clientObject(hwnd);
    // Exactly S_OK counts as done; other success codes give false too.
    return object && object->accDoDefaultAction(self()) == S_OK;
}

}  // namespace desktoptest
