#include "gui/accessible_object.h"

#include <oleacc.h>

#include <atomic>
#include <new>
#include <utility>

#include "win32/scoped.h"

namespace gui {

namespace {

bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// A copy of text for the caller, or E_OUTOFMEMORY.
HRESULT copyText(const std::wstring& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The client object of one window: the facts for the object itself, the standard object
// for the rest (children, places, states, navigation).
class ClientAccessible final : public IAccessible, public IOleWindow {
  public:
    ClientAccessible(HWND hwnd, win32::ComRef<IAccessible> standard, AccessibleFacts facts)
        : hwnd_(hwnd), standard_(std::move(standard)), facts_(std::move(facts)) {}
    ClientAccessible(const ClientAccessible&) = delete;
    ClientAccessible& operator=(const ClientAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(iid, IID_IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IOleWindow: the window the object belongs to (WindowFromAccessibleObject).
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (out == nullptr) return E_POINTER;
        *out = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: not offered, as by the standard objects.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the facts for the object itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (isSelf(child) && !facts_.name.empty()) return copyText(facts_.name, out);
        return standard_->get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (isSelf(child) && !facts_.description.empty()) {
            return copyText(facts_.description, out);
        }
        return standard_->get_accDescription(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (!isSelf(child) || facts_.role == 0) return standard_->get_accRole(child, out);
        if (out == nullptr) return E_POINTER;
        VariantInit(out);
        out->vt = VT_I4;
        out->lVal = facts_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        const HRESULT result = standard_->get_accState(child, out);
        if (SUCCEEDED(result) && isSelf(child) && !facts_.focusable && out->vt == VT_I4) {
            out->lVal &= ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (isSelf(child) && !facts_.defaultAction.empty()) {
            return copyText(facts_.defaultAction, out);
        }
        return standard_->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child) || facts_.defaultAction.empty()) {
            return standard_->accDoDefaultAction(child);
        }
        // Posted, as the system's own buttons do: the caller (another program, waiting for
        // the answer) is not held while the click runs.
        if (!IsWindowEnabled(hwnd_)) return E_FAIL;
        return PostMessageW(hwnd_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }

    // IAccessible: everything else is the standard object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        return standard_->get_accParent(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
        return standard_->get_accChildCount(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return standard_->get_accValue(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return standard_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return standard_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        return standard_->get_accFocus(out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        return standard_->get_accSelection(out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override {
        return standard_->accNavigate(direction, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        return standard_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    ~ClientAccessible() = default;

    HWND hwnd_;
    win32::ComRef<IAccessible> standard_;
    AccessibleFacts facts_;
    std::atomic<ULONG> references_{1};
};

// The accessibility library is not one of the system's known DLLs: it is loaded from the
// system folder only, when a window is first asked for its object, not imported.
struct AccessibilityLibrary {
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
};

template <class Function>
Function libraryFunction(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const AccessibilityLibrary* accessibilityLibrary() {
    static const AccessibilityLibrary library = [] {
        AccessibilityLibrary loaded;
        const HMODULE module = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) return loaded;
        loaded.createStdAccessibleObject = libraryFunction<decltype(&CreateStdAccessibleObject)>(
            module, "CreateStdAccessibleObject");
        loaded.lresultFromObject =
            libraryFunction<decltype(&LresultFromObject)>(module, "LresultFromObject");
        return loaded;
    }();
    if (library.createStdAccessibleObject == nullptr || library.lresultFromObject == nullptr) {
        return nullptr;
    }
    return &library;
}

bool asksForClientObject(LPARAM lParam) {
    return static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT);
}

constexpr wchar_t kFactsProperty[] = L"QuizBank.AccessibleFacts";
constexpr wchar_t kPreviousProcedureProperty[] = L"QuizBank.PreviousWindowProcedure";

LRESULT CALLBACK reportingProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kPreviousProcedureProperty));
    auto* facts = static_cast<AccessibleFacts*>(GetPropW(hwnd, kFactsProperty));
    if (message == WM_GETOBJECT && facts != nullptr && asksForClientObject(lParam)) {
        const LRESULT answer = answerAccessibleObject(hwnd, wParam, lParam, *facts);
        if (answer != 0) return answer;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(hwnd, kPreviousProcedureProperty);
        RemovePropW(hwnd, kFactsProperty);
        delete facts;
    }
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT answerAccessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam,
                               const AccessibleFacts& facts) noexcept {
    if (!asksForClientObject(lParam) || facts.empty()) return 0;
    try {
        const AccessibilityLibrary* library = accessibilityLibrary();
        if (library == nullptr) return 0;
        win32::ComRef<IAccessible> standard;
        if (FAILED(library->createStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                                      reinterpret_cast<void**>(standard.out())))) {
            return 0;
        }
        auto* object = new ClientAccessible(hwnd, std::move(standard), facts);
        const LRESULT answer = library->lresultFromObject(__uuidof(IAccessible), wParam,
                                                          static_cast<IAccessible*>(object));
        // The answer holds its own reference; a failure (a negative HRESULT) becomes the
        // system's answer.
        object->Release();
        return answer > 0 ? answer : 0;
    } catch (...) {
        return 0;
    }
}

void reportAccessibleFacts(HWND hwnd, const AccessibleFacts& facts) {
    auto* copy = new AccessibleFacts(facts);
    if (!SetPropW(hwnd, kFactsProperty, copy)) {
        delete copy;
        return;
    }
    const LONG_PTR previous = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    SetPropW(hwnd, kPreviousProcedureProperty, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&reportingProcedure));
}

std::wstring oneLine(std::wstring text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != L'\r' && text[at] != L'\n') continue;
        const std::size_t end = text.find_first_not_of(L"\r\n", at);
        text.replace(at, (end == std::wstring::npos ? text.size() : end) - at, L" ");
    }
    return text;
}

}  // namespace gui
