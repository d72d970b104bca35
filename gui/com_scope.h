#pragma once
// COM on the calling thread for one scope: the imaging component and the shell need it.
// When the thread already has COM, the scope just leaves it as it was.

#include "win32/windows_api.h"

#include <objbase.h>

namespace gui {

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

}  // namespace gui
