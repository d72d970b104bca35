/*
 * Puts a fixed sequence of accessibility calls to a window and records the name, result and
 * duration of each. The timed lambda does the recording and returns whether the call succeeded,
 * and that answer steers the sequence: a failure skips the remaining questions and the default
 * action. Once an object was obtained, its release is still made and recorded last.
 */
#include "desktop/timed_accessible_calls.h"

#include <oleacc.h>

#include "win32/scoped.h"

namespace desktoptest {

namespace {

// The calls take a child id in a VARIANT; CHILDID_SELF asks about the object itself and not one of
// its children.
VARIANT self() {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

class Timer {
  public:
    // The steady clock is not moved by changes to the system time. The cast cuts fractions off, so
    // 1.9 ms is recorded as 1.
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start_);
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::vector<TimedCall> timedAccessibleCalls(HWND hwnd, bool doDefaultAction) {
    // Declared first so that it outlives every use of the object, its Release included.
    const win32::ComScope com;
    std::vector<TimedCall> calls;
    auto timed = [&](const char* what, auto call) {
        const Timer timer;
        const HRESULT result = call();
        calls.push_back({what, result, timer.elapsed()});
        // SUCCEEDED also takes S_FALSE, so an object that answers that it has no name is still
        // asked for its role.
        return SUCCEEDED(result);
    };
    IAccessible* object = nullptr;
    if (!timed("AccessibleObjectFromWindow", [&] {
            return AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object));
        })) {
        // There is no object to release here, so the list holds just the failed call.
        return calls;
    }
    const bool answered = timed("get_accName",
                                [&] {
                                    BSTR name = nullptr;
                                    const HRESULT result = object->get_accName(self(), &name);
                                    // The caller owns the returned string; freeing a null one does
                                    // nothing.
                                    SysFreeString(name);
                                    return result;
                                }) &&
                          timed("get_accRole",
                                [&] {
                                    VARIANT role;
                                    VariantInit(&role);
                                    const HRESULT result = object->get_accRole(self(), &role);
                                    // A role can come back as a string, which has to be freed;
                                    // clearing an empty VARIANT is harmless.
                                    VariantClear(&role);
                                    return result;
                                }) &&
                          timed("get_accState", [&] {
                              VARIANT state;
                              VariantInit(&state);
                              const HRESULT result = object->get_accState(self(), &state);
                              VariantClear(&state);
                              return result;
                          });
    if (answered && doDefaultAction) {
        timed("accDoDefaultAction", [&] { return object->accDoDefaultAction(self()); });
    }
    // Release returns a reference count and no HRESULT, so S_OK is recorded in its place.
    timed("Release", [&] {
        object->Release();
        return S_OK;
    });
    return calls;
}

}  // namespace desktoptest
