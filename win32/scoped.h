#pragma once
// The owning wrappers of the project's Windows code: kernel handles, GDI objects, device
// contexts and the objects selected into them, painting, COM references and COM on a
// thread. Each gives back what it holds when it goes, so nothing is paired by hand.

#include <utility>

#include "win32/windows_api.h"

#include <objbase.h>

namespace win32 {

// The one skeleton of every owning wrapper: it holds one handle, moves but is not copied,
// and gives the handle back through its Traits when it goes or is given another. Traits
// names the Handle type, its empty value, whether a value is held, and how to close it.
template <class Traits>
class UniqueHandle {
  public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return Traits::held(handle_); }
    // Closes what is held, if anything, and takes handle.
    void reset(Handle handle = Traits::empty()) {
        if (const Handle old = std::exchange(handle_, handle); Traits::held(old)) {
            Traits::close(old);
        }
    }
    // Gives the handle up to a new owner without closing it.
    Handle release() { return std::exchange(handle_, Traits::empty()); }

  protected:
    // For the calls that hand out a new handle; what was held is closed first.
    Handle* out() {
        reset();
        return &handle_;
    }

  private:
    Handle handle_ = Traits::empty();
};

// A kernel handle (a started program's process or thread) that closes itself.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static constexpr Handle empty() { return nullptr; }
    static bool held(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void close(Handle handle) { CloseHandle(handle); }
};
using ScopedHandle = UniqueHandle<KernelHandleTraits>;

// A GDI object (font, brush, bitmap, region) that deletes itself; release() hands it to a
// new owner (SetWindowRgn takes its region).
template <class Object>
struct GdiObjectTraits {
    using Handle = Object;
    static constexpr Handle empty() { return nullptr; }
    static bool held(Handle handle) { return handle != nullptr; }
    static void close(Handle handle) { DeleteObject(handle); }
};
template <class Object>
using GdiObject = UniqueHandle<GdiObjectTraits<Object>>;

using FontHandle = GdiObject<HFONT>;
using BrushHandle = GdiObject<HBRUSH>;
using BitmapHandle = GdiObject<HBITMAP>;
using RegionHandle = GdiObject<HRGN>;

// The device context of a window (or, for null, of the screen), released at the end.
class WindowDC {
  public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// A memory device context compatible with the screen, deleted at the end.
class MemoryDC {
  public:
    MemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

// An object selected into a device context for one scope; the one before comes back. A
// null object selects nothing.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
    }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The screen's device context with a font selected, for one scope: text measured there
// measures as every window on the screen draws it.
class ScreenFont {
  public:
    explicit ScreenFont(HFONT font) : selected_(screen_.get(), font) {}
    HDC get() const { return screen_.get(); }

  private:
    WindowDC screen_{nullptr};
    Selection selected_;
};

// One WM_PAINT's BeginPaint and EndPaint.
class PaintScope {
  public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }
    HDC get() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Holds one reference of a COM object.
template <class Interface>
struct ComRefTraits {
    using Handle = Interface*;
    static constexpr Handle empty() { return nullptr; }
    static bool held(Handle pointer) { return pointer != nullptr; }
    static void close(Handle pointer) { pointer->Release(); }
};

template <class Interface>
class ComRef : public UniqueHandle<ComRefTraits<Interface>> {
  public:
    using UniqueHandle<ComRefTraits<Interface>>::UniqueHandle;

    Interface* operator->() const { return this->get(); }
    // For the calls that hand out a new reference; what was held is released first.
    Interface** out() { return UniqueHandle<ComRefTraits<Interface>>::out(); }
};

// COM on the calling thread for one scope: the imaging component and the shell need it.
// When the thread already has COM, the scope leaves it as it was.
class ComScope {
  public:
    ComScope()
        : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    HRESULT result_;
};

}  // namespace win32
