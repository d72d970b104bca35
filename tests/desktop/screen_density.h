#pragma once
// A screen density (dots per inch) for the programs that a test starts from now on: Wine
// reads it from the LogPixels value when a program starts. The 96-dpi setting comes back
// when the object goes.

#include "win32/windows_api.h"

namespace desktoptest {

class ScreenDensity {
  public:
    explicit ScreenDensity(int pixelsPerInch);
    ~ScreenDensity();
    ScreenDensity(const ScreenDensity&) = delete;
    ScreenDensity& operator=(const ScreenDensity&) = delete;

  private:
    static void apply(int pixelsPerInch);
};

// A window's 96-dpi design as it is laid out now: the factor that its client width grew by,
// and a length of the design at that factor.
struct DesignScale {
    DesignScale(HWND window, int designClientWidth);
    int operator()(int designLength) const { return static_cast<int>(designLength * factor + 0.5); }
    double factor = 1;
};

}  // namespace desktoptest
