#pragma once
// TControl: a component with a place on a form. The standard controls (label, button,
// combo box) are child windows of the form; the form creates them when its own window is
// created and reflects to each the messages that concern it.

#include <optional>
#include <string>
#include <string_view>

#include "gui/accessible_object.h"
#include "gui/color.h"
#include "gui/component.h"
#include "gui/contrast.h"
#include "gui/control_parent.h"
#include "gui/font.h"
#include "gui/owned_window.h"
#include "gui/scaling.h"
#include "win32/windows_api.h"

namespace gui {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What a form definition row says of any control.
struct ControlSettings {
    Bounds bounds;
    std::string_view text;
    const FontDefinition* font = nullptr;  // null: the form's font
    std::optional<TColor> color;           // none: the form's colour
    int tabOrder = -1;                     // -1: not a tab stop
    bool visible = true;
    // What assistive technology is told of the control (UTF-8); empty: what the system says.
    std::string_view accessibleName;
    std::string_view accessibleDescription;
};

class TControl : public TComponent {
  public:
    // The owner, when it is a form, is also the control's parent.
    explicit TControl(TComponent* owner);

    void applySettings(const ControlSettings& settings);

    ControlParent* Parent() const { return parent_; }
    HWND Handle() const { return window_.get(); }  // null until the parent's window exists

    // As designed until the window exists, in its pixels from then on.
    const Bounds& BoundsRect() const { return bounds_; }
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }
    void setBounds(const Bounds& bounds);

    bool Visible() const { return visible_; }
    void setVisible(bool visible);

    // UTF-8; Caption and Text are the same text under the names the controls use.
    std::string Text() const;
    void setText(std::string_view text);
    std::string Caption() const { return Text(); }
    void setCaption(std::string_view caption) { setText(caption); }

    TColor Color() const;
    TColor FontColor() const;
    // Whether the control draws with the system's colours: its form's choice.
    bool highContrast() const;
    // Color and FontColor as drawn: under high contrast, the system's for those roles.
    TColor shownColor() const {
        return gui::shownColor(Color(), ColorRole::surface, highContrast());
    }
    TColor shownFontColor() const {
        return gui::shownColor(FontColor(), ColorRole::text, highContrast());
    }
    int TabOrder() const { return tabOrder_; }
    HFONT fontHandle() const;

    // Called by the parent form when its window is created.
    virtual void createHandle(HWND parent, int id, const Scaling& scaling);
    // Called by the parent form when its window has been destroyed, and the control's with
    // it: a window made again starts from the design.
    void windowDestroyed();
    // A message that the parent received on behalf of this control (WM_COMMAND,
    // WM_CTLCOLOR..., WM_DRAWITEM...). Returns true with result set when handled.
    virtual bool reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The system's colours have changed: what was made from them is made again when next
    // needed.
    void systemColorsChanged() { brush_.reset(); }

    // What assistive technology is told of the control beyond what the system says of its
    // window.
    virtual AccessibleFacts accessibleFacts() const;

    // The control that this one names for assistive technology (a label's); null for none.
    virtual TControl* namedControl() const { return nullptr; }

    // Does the control's default action, what Enter on it or assistive technology's "do
    // default action" does (a button's click); false when it has none.
    virtual bool defaultAction() { return false; }

  protected:
    struct WindowClass {
        const wchar_t* name;
        DWORD style;
        DWORD exStyle = 0;
    };
    virtual WindowClass windowClass() const = 0;
    // Makes the window of that class and style into window(): a system class's by default.
    virtual void makeWindow(const WindowClass& windowClass, DWORD style, HWND parent, int id);
    // The window exists: a system class's window is given its font and what assistive
    // technology is told of it.
    virtual void windowMade();
    // The window exists and has its font; bounds_ are in screen pixels from now on.
    virtual void handleCreated() {}
    virtual void textChanged() {}
    virtual void writeWindowText(const std::wstring& text);

    // Derives the pixel bounds from the design and makes the control's own font.
    void prepareForWindow(const Scaling& scaling);
    void setSize(int width, int height);
    const std::string& storedText() const { return text_; }
    HBRUSH backgroundBrush();

    // The control's window, owned here whoever creates it.
    OwnedWindow& window() { return window_; }

    Bounds bounds_;
    Scaling scaling_;

  private:
    ControlParent* parent_ = nullptr;
    OwnedWindow window_;
    // In design units, as the definition or a move before the window exists gives them.
    Bounds designBounds_;
    bool visible_ = true;
    std::string text_;
    std::optional<FontDefinition> font_;
    std::optional<TColor> color_;
    int tabOrder_ = -1;
    std::string accessibleName_;
    std::string accessibleDescription_;
    win32::FontHandle ownFont_;
    win32::BrushHandle brush_;
};

}  // namespace gui
