#pragma once
// TGraphicControl: a control that the layer draws itself (flat button, picture, bevel).
// Each has a window of its own, so that it can paint and see the mouse, dispatched by the
// layer's one window procedure like the forms; but it behaves as a graphic control: it
// never holds the keyboard focus, is no tab stop, and a later one lies above an earlier one
// (under the form's standard controls), so it paints over it where they overlap.

#include "gui/control.h"
#include "gui/window_target.h"

namespace gui {

class TGraphicControl : public TControl, private WindowTarget {
  public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner), WindowTarget(window()) {}
    ~TGraphicControl() override;

    // Paints the whole control into dc, in the control's own coordinates.
    virtual void paint(HDC dc) = 0;

    // A graphic control never takes the focus.
    AccessibleFacts accessibleFacts() const override;

  protected:
    // The window class name of this kind of control ("TFlatSpeedButton", ...).
    virtual const wchar_t* className() const = 0;
    WindowClass windowClass() const final;
    // The layer's own window, dispatched to this object; never a tab stop.
    void makeWindow(const WindowClass& windowClass, DWORD style, HWND parent, int id) final;
    // It answers assistive technology itself, and goes above the earlier graphic controls.
    void windowMade() final { stackAboveEarlierGraphicControls(); }

    // Mouse and other messages of the control's window; the default handling is the
    // system's. May throw: the window procedure hands the exception to the program's sink.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    using WindowTarget::defaultHandling;

    void invalidate();

  private:
    void stackAboveEarlierGraphicControls();
};

}  // namespace gui
