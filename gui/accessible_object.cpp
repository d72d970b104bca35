#include "gui/accessible_object.h"

#include <oleacc.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "win32/dll_search.h"
#include "win32/scoped.h"

namespace gui {

namespace {

// The object itself: CHILDID_SELF, or the child left out, as a dispatch caller leaves it
// (VT_EMPTY, or the "parameter not found" error that IDispatch puts for an optional one).
bool isSelf(const VARIANT& child) {
    return (child.vt == VT_I4 && child.lVal == CHILDID_SELF) || child.vt == VT_EMPTY ||
           (child.vt == VT_ERROR && child.scode == DISP_E_PARAMNOTFOUND);
}

// The child as the standard object understands it: a left-out child is the object itself.
VARIANT forStandard(const VARIANT& child) {
    if (child.vt == VT_I4 || !isSelf(child)) return child;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// A copy of text for the caller, or E_OUTOFMEMORY.
HRESULT copyText(const std::wstring& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The type description of IAccessible, from the accessibility library's type library: the
// dispatch interface of the objects, as the system's own objects offer it. Null when the
// system has none.
ITypeInfo* accessibleTypeInfo() {
    static ITypeInfo* const info = []() -> ITypeInfo* {
        // LIBID_Accessibility, version 1.1.
        static const GUID kLibrary = {
            0x1ea4dbf0, 0x3c3b, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        win32::ComRef<ITypeLib> library;
        if (FAILED(LoadRegTypeLib(kLibrary, 1, 1, LOCALE_NEUTRAL, library.out()))) {
            // Not registered: the library that the accessibility DLL carries, from the system
            // folder only.
            wchar_t folder[MAX_PATH]{};
            const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
            if (length == 0 || length >= MAX_PATH) return nullptr;
            const std::wstring path = std::wstring(folder, length) + L"\\oleacc.dll";
            library.reset();
            if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.out()))) return nullptr;
        }
        ITypeInfo* found = nullptr;
        if (FAILED(library->GetTypeInfoOfGuid(__uuidof(IAccessible), &found))) return nullptr;
        return found;  // kept for the life of the process
    }();
    return info;
}

class ClientAccessible;

// The objects handed out for one window, disconnected when the window goes.
struct WindowObjects {
    std::vector<ClientAccessible*> live;
};

// The client object of one window: the facts for the object itself, the standard object
// for the rest (children, places, states, navigation). Once the window is destroyed it
// answers CO_E_OBJNOTCONNECTED and holds nothing of it.
class ClientAccessible final : public IAccessible, public IOleWindow {
  public:
    ClientAccessible(HWND hwnd, win32::ComRef<IAccessible> standard, AccessibleFacts facts,
                     WindowObjects* objects)
        : hwnd_(hwnd), standard_(std::move(standard)), facts_(std::move(facts)), objects_(objects) {
        objects_->live.push_back(this);
    }
    ClientAccessible(const ClientAccessible&) = delete;
    ClientAccessible& operator=(const ClientAccessible&) = delete;

    // The window is being destroyed: lets go of the standard object and of every client.
    void disconnect() {
        objects_ = nullptr;
        standard_.reset();
        CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    }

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
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        *out = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: IAccessible's own description, calling this object's methods.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = accessibleTypeInfo() != nullptr ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        ITypeInfo* info = accessibleTypeInfo();
        if (info == nullptr) return E_NOTIMPL;
        info->AddRef();
        *out = info;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        ITypeInfo* info = accessibleTypeInfo();
        if (info == nullptr) return E_NOTIMPL;
        return DispGetIDsOfNames(info, names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* badArgument) override {
        ITypeInfo* info = accessibleTypeInfo();
        if (info == nullptr) return E_NOTIMPL;
        return DispInvoke(static_cast<IAccessible*>(this), info, id, flags, parameters, result,
                          exception, badArgument);
    }

    // IAccessible: the facts for the object itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        if (isSelf(child) && !facts_.name.empty()) return copyText(facts_.name, out);
        return standard_->get_accName(forStandard(child), out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        if (isSelf(child) && !facts_.description.empty()) {
            return copyText(facts_.description, out);
        }
        return standard_->get_accDescription(forStandard(child), out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        if (!isSelf(child) || facts_.role == 0) {
            return standard_->get_accRole(forStandard(child), out);
        }
        if (out == nullptr) return E_POINTER;
        VariantInit(out);
        out->vt = VT_I4;
        out->lVal = facts_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        const HRESULT result = standard_->get_accState(forStandard(child), out);
        if (SUCCEEDED(result) && isSelf(child) && !facts_.focusable && out->vt == VT_I4) {
            out->lVal &= ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        if (isSelf(child) && !facts_.defaultAction.empty()) {
            return copyText(facts_.defaultAction, out);
        }
        return standard_->get_accDefaultAction(forStandard(child), out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        if (!isSelf(child) || facts_.defaultAction.empty()) {
            return standard_->accDoDefaultAction(forStandard(child));
        }
        // Posted, as the system's own buttons do: the caller (another program, waiting for
        // the answer) is not held while the click runs.
        if (!IsWindowEnabled(hwnd_)) return E_FAIL;
        return PostMessageW(hwnd_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }

    // IAccessible: everything else is the standard object's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accParent(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accChildCount(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accChild(forStandard(child), out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accValue(forStandard(child), out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accHelp(forStandard(child), out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accHelpTopic(file, forStandard(child), topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accKeyboardShortcut(forStandard(child), out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accFocus(out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->get_accSelection(out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->accSelect(flags, forStandard(child));
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->accLocation(left, top, width, height, forStandard(child));
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->accNavigate(direction, forStandard(start), out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->put_accName(forStandard(child), name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        return standard_->put_accValue(forStandard(child), value);
    }

  private:
    ~ClientAccessible() {
        if (objects_ != nullptr) std::erase(objects_->live, this);
    }

    HWND hwnd_;
    win32::ComRef<IAccessible> standard_;
    AccessibleFacts facts_;
    WindowObjects* objects_;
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
        const auto module = static_cast<HMODULE>(win32::loadSystemLibrary(L"oleacc.dll"));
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

// comctl32's subclass calls, loaded from the system folder only: comctl32 is none of Windows'
// known DLLs, so an import of it would be looked for beside the program first.
struct SubclassLibrary {
    decltype(&SetWindowSubclass) set = nullptr;
    decltype(&RemoveWindowSubclass) remove = nullptr;
    decltype(&DefSubclassProc) next = nullptr;
};

const SubclassLibrary* subclassLibrary() {
    static const SubclassLibrary library = [] {
        SubclassLibrary loaded;
        const auto module = static_cast<HMODULE>(win32::loadSystemLibrary(L"comctl32.dll"));
        if (module == nullptr) return loaded;
        loaded.set = libraryFunction<decltype(&SetWindowSubclass)>(module, "SetWindowSubclass");
        loaded.remove =
            libraryFunction<decltype(&RemoveWindowSubclass)>(module, "RemoveWindowSubclass");
        loaded.next = libraryFunction<decltype(&DefSubclassProc)>(module, "DefSubclassProc");
        return loaded;
    }();
    if (library.set == nullptr || library.remove == nullptr || library.next == nullptr) {
        return nullptr;
    }
    return &library;
}

// Installs a subclass; false when comctl32 or the call refuses it.
bool subclassWindow(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) {
    const SubclassLibrary* library = subclassLibrary();
    return library != nullptr && library->set(hwnd, procedure, id, data);
}

bool asksForClientObject(LPARAM lParam) {
    return static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT);
}

// Where a window keeps the list of its objects.
constexpr wchar_t kObjectsProperty[] = L"QuizBank.AccessibleObjects";
// Subclass of a window whose objects are handed out: disconnects them when it goes.
constexpr UINT_PTR kObjectsSubclass = 1;
// Subclass of a window of a system class that reports facts; its data is the facts.
constexpr UINT_PTR kFactsSubclass = 2;

LRESULT CALLBACK objectsProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR data) noexcept {
    if (message == WM_NCDESTROY) {
        auto* objects = reinterpret_cast<WindowObjects*>(data);
        subclassLibrary()->remove(hwnd, objectsProcedure, kObjectsSubclass);
        RemovePropW(hwnd, kObjectsProperty);
        // Each disconnect may end the last reference to another object of the list.
        const std::vector<ClientAccessible*> live = std::exchange(objects->live, {});
        for (ClientAccessible* object : live) object->AddRef();
        for (ClientAccessible* object : live) {
            object->disconnect();
            object->Release();
        }
        delete objects;
    }
    return subclassLibrary()->next(hwnd, message, wParam, lParam);
}

// The list of the window's objects, watched from now on; null when the window cannot be
// watched (its objects could not learn of its end, so none is handed out).
WindowObjects* objectsOf(HWND hwnd) {
    if (auto* objects = static_cast<WindowObjects*>(GetPropW(hwnd, kObjectsProperty))) {
        return objects;
    }
    auto* objects = new WindowObjects;
    if (!SetPropW(hwnd, kObjectsProperty, objects)) {
        delete objects;
        return nullptr;
    }
    if (!subclassWindow(hwnd, objectsProcedure, kObjectsSubclass,
                        reinterpret_cast<DWORD_PTR>(objects))) {
        RemovePropW(hwnd, kObjectsProperty);
        delete objects;
        return nullptr;
    }
    return objects;
}

LRESULT CALLBACK factsProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) noexcept {
    auto* facts = reinterpret_cast<AccessibleFacts*>(data);
    if (message == WM_GETOBJECT && asksForClientObject(lParam)) {
        if (const LRESULT answer = answerAccessibleObject(hwnd, wParam, lParam, *facts)) {
            return answer;
        }
    }
    if (message == WM_NCDESTROY) {
        subclassLibrary()->remove(hwnd, factsProcedure, kFactsSubclass);
        delete facts;
    }
    return subclassLibrary()->next(hwnd, message, wParam, lParam);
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
        WindowObjects* objects = objectsOf(hwnd);
        if (objects == nullptr) return 0;
        auto* object = new ClientAccessible(hwnd, std::move(standard), facts, objects);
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
    if (!subclassWindow(hwnd, factsProcedure, kFactsSubclass, reinterpret_cast<DWORD_PTR>(copy))) {
        delete copy;
    }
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
