#pragma once
// TForm: a top-level window built from a form definition. Its window is created on demand
// (Handle()), with its controls, scaled from 96 pixels per inch when the screen differs.
// It gives dialog keyboard handling with the application's message loop: Tab moves through
// the tab order, Enter does the focused control's default action (a button's click; nothing
// on other controls), and focus returns to the control that had it when the window is
// activated again.

#include <string>
#include <string_view>

#include "gui/color.h"
#include "gui/component.h"
#include "gui/control_parent.h"
#include "gui/font.h"
#include "gui/owned_window.h"
#include "gui/scaling.h"
#include "gui/window_target.h"
#include "win32/scoped.h"

namespace gui {

class TControl;

enum TFormBorderStyle { bsDialog, bsToolWindow };
enum TPosition { poDesigned, poDesktopCenter, poScreenCenter };

// What a form definition says of the window itself.
struct FormSettings {
    std::string_view caption;
    TFormBorderStyle borderStyle = bsDialog;
    TPosition position = poDesigned;
    int left = 0;
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    TColor color = clBtnFace;
    FontDefinition font;
    int pixelsPerInch = 96;
    int textHeight = 13;
};

class TForm : public TComponent, public ControlParent, private WindowTarget {
  public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void applySettings(const FormSettings& settings);

    HWND Handle();
    bool handleAllocated() const { return windowHandle() != nullptr; }
    // The window, made now if it never was; null once it has been destroyed, so that a late
    // message cannot bring back a form that was closed for good.
    HWND handleUnlessDestroyed();

    std::string Caption() const;
    void setCaption(std::string_view caption);
    TColor Color() const override { return settings_.color; }
    const FontDefinition& Font() const override { return settings_.font; }
    bool Visible() const;
    const Scaling& scaling() const { return scaling_; }

    // Shows the window: placed by its position rule the first time, with the focus on the
    // first control in tab order.
    void show();
    // The main form's close terminates the application; another form is hidden.
    void close();

    // The control that has the keyboard focus, or null.
    TControl* ActiveControl() const;

    HFONT fontHandle() const override { return font_.get(); }
    HBRUSH backgroundBrush() override;
    // Whether the form draws with the system's colours (see gui/contrast.h): read when its
    // window is made and again whenever the system's colours or settings change.
    bool highContrast() const override { return highContrast_; }

  protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void createWindowAndControls();
    // What the controls show: the form's font must have a glyph for each of its letters.
    std::wstring controlTexts() const;
    void arrangeTabOrder();
    void placeLabels();
    void placeByPosition();
    void focusFirstControl();
    TControl* controlOf(HWND hwnd, bool includeInnerWindows) const;
    bool reflectToControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT& result);
    void enterPressed();
    void systemColorsChanged();
    void settingsChanged();

    OwnedWindow window_;
    FormSettings settings_;
    std::string caption_;
    Scaling scaling_;
    win32::FontHandle font_;
    win32::BrushHandle brush_;
    HWND lastFocus_ = nullptr;
    bool shown_ = false;
    bool highContrast_ = false;
    bool destroyed_ = false;
};

}  // namespace gui
