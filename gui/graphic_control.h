#pragma once
// TGraphicControl: a control that the layer draws itself (flat button, picture, bevel).
// Each has a window of its own class, so that it can paint and see the mouse, but it
// behaves as a graphic control: it never holds the keyboard focus, is no tab stop, and a
// later one lies above an earlier one (under the form's standard controls), so it paints
// over it where they overlap.

#include "gui/control.h"

namespace gui {

class TGraphicControl : public TControl {
  public:
    using TControl::TControl;
    ~TGraphicControl() override;

    void createHandle(HWND parent, int id, const Scaling& scaling) override;

    // Paints the whole control into dc, in the control's own coordinates.
    virtual void paint(HDC dc) = 0;

  protected:
    // The window class name of this kind of control ("TFlatSpeedButton", ...).
    virtual const wchar_t* className() const = 0;
    WindowClass windowClass() const final;

    // Mouse and other messages of the control's window; the default handling is the
    // system's. May throw: the window procedure hands the exception to the application.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

    void invalidate();

  private:
    void stackAboveEarlierGraphicControls();
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;
};

}  // namespace gui
