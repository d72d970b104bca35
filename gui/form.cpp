/*
 * Turns stored form settings into a top-level window with its controls, and passes the window's
 * messages on to those controls. Settings must be in place before the first Handle() call, which
 * picks the font from the controls' texts, derives the scaling from that font, and then creates
 * the window, its controls and their z-order. Messages that controls send to their parent reach
 * handleMessage, which hands them back to the sending control and falls through to default
 * handling if it declines. The high-contrast flag and the cached background brush are shared by
 * painting and the colour-change handlers, so the flag must be current before the brush is made
 * again.
 */
#include "gui/form.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "gui/contrast.h"
#include "gui/control.h"
#include "gui/form_host.h"
#include "gui/window_placement.h"
#include "win32/scoped.h"
#include "win32/utf16.h"

namespace gui {

namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL, which mean keys here

struct FrameStyle {
    DWORD style;
    DWORD exStyle;
};

// WS_CLIPCHILDREN keeps the form's background fill from painting over the controls. A value
// outside the enumeration gets the dialog frame.
FrameStyle frameStyle(TFormBorderStyle borderStyle) {
    const DWORD common = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    switch (borderStyle) {
        case bsToolWindow:
            return {common, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE};
        case bsDialog:
        default:
            return {common | WS_DLGFRAME, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE};
    }
}

int screenPixelsPerInch() {
    const win32::WindowDC screen(nullptr);
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

}  // namespace

// The target is given the window's owner before it is made; it holds no window until the
// form creates one.
TForm::TForm(TComponent* owner) : TComponent(owner), WindowTarget(window_) {}

TForm::~TForm() {
    // Controls first, while the window they sit on still exists.
    destroyComponents();
    // Members are destroyed in reverse order of declaration, so without this reset the font and
    // brush would go before the window that still uses them.
    window_.reset();
}

// caption_ is an owned copy, but the font name in settings_ remains a view: its characters must
// live until the window is created, when createFont reads them.
void TForm::applySettings(const FormSettings& settings) {
    settings_ = settings;
    caption_ = settings.caption;
}

HWND TForm::Handle() {
    if (!handleAllocated()) createWindowAndControls();
    return windowHandle();
}

// Before the first creation destroyed_ is false, so this still makes the window. After
// WM_NCDESTROY it only reports the handle, where Handle() would build a new window.
HWND TForm::handleUnlessDestroyed() {
    return destroyed_ ? windowHandle() : Handle();
}

void TForm::createWindowAndControls() {
    highContrast_ = systemHighContrast();
    const int dpi = screenPixelsPerInch();
    // The font comes before the scaling because its measured digit height is an input to it. At
    // 120 pixels per inch and a design of 96, a height of -11 is scaled by 120/96, to roughly -14.
    font_ = createFont(settings_.font, dpi, settings_.pixelsPerInch, controlTexts());
    scaling_ =
        layoutScaling(dpi, settings_.pixelsPerInch, textHeight(font_.get()), settings_.textHeight);

    const FrameStyle frame = frameStyle(settings_.borderStyle);
    RECT outer{0, 0, scaling_.apply(settings_.clientWidth), scaling_.apply(settings_.clientHeight)};
    // Grows the client rectangle by the frame, which makes left and top negative. With 3-pixel
    // side borders, a client width of 300 becomes -3 to 303, so the window is 306 wide. The styles
    // must be those given to createWindow, or the client area comes out the wrong size.
    AdjustWindowRectEx(&outer, frame.style, FALSE, frame.exStyle);

    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    const wchar_t* className = registerClass(L"TForm", CS_DBLCLKS, icon);
    // Owned by the application's window, which carries the program's one taskbar button.
    FormHost* host = formHost();
    // The style lacks WS_VISIBLE, so the window stays hidden until show() while the controls are
    // added.
    createWindow(className, frame.exStyle, frame.style, win32::toWide(caption_).c_str(),
                 settings_.left, settings_.top, outer.right - outer.left, outer.bottom - outer.top,
                 host != nullptr ? host->Handle() : nullptr);
    if (!handleAllocated()) throw std::runtime_error(Name() + ": the window cannot be created");
    destroyed_ = false;

    // Ids run 100, 101, 102 and so on in component order. Components that are not controls, or
    // whose parent is not this form, use up no number.
    int id = kFirstControlId;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control != nullptr && control->Parent() == this) {
            control->createHandle(windowHandle(), id++, scaling_);
        }
    }
    // The tab order has to be settled first: moving a control afterwards would part it from the
    // label placed right before it.
    arrangeTabOrder();
    placeLabels();
}

// Only the set of characters matters, so the texts are joined without separators. Controls in
// other parents count too, as all components are searched.
std::wstring TForm::controlTexts() const {
    std::wstring texts;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (const auto* control = dynamic_cast<const TControl*>(Components(i))) {
            texts += win32::toWide(control->Text());
        }
    }
    return texts;
}

void TForm::arrangeTabOrder() {
    // Dialog navigation follows the windows' z-order: line the tab stops up behind each
    // other in tab order, leaving the other controls where creation put them.
    std::vector<TControl*> stops;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control != nullptr && control->Handle() != nullptr && control->TabOrder() >= 0) {
            stops.push_back(control);
        }
    }
    // A stable sort keeps creation order among controls with equal TabOrder.
    std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    // The first stop stays put and each later one goes directly behind its predecessor. Controls
    // A, B and C with tab orders 2, 0 and 1 sort to B, C, A; then C is put behind B, and A behind
    // C.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        SetWindowPos(stops[i]->Handle(), stops[i - 1]->Handle(), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

void TForm::placeLabels() {
    // The standard objects of assistive technology name a control by the label right before
    // it in the z-order. Labels are no tab stops, so the tab order stays as it is.
    for (int i = 0; i < ComponentCount(); ++i) {
        const auto* label = dynamic_cast<const TControl*>(Components(i));
        const TControl* named = label != nullptr ? label->namedControl() : nullptr;
        if (named == nullptr || label->Handle() == nullptr || named->Handle() == nullptr) continue;
        // Inserting the label after the window that precedes the named control puts it between the
        // two: X, Edit, Label becomes X, Label, Edit. With no predecessor the control is topmost,
        // so the label goes to HWND_TOP.
        const HWND before = GetWindow(named->Handle(), GW_HWNDPREV);
        if (before == label->Handle()) continue;
        SetWindowPos(label->Handle(), before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

std::string TForm::Caption() const {
    return caption_;
}

// Before the window exists the text is only stored; createWindowAndControls uses it later.
void TForm::setCaption(std::string_view caption) {
    caption_ = caption;
    if (handleAllocated()) SetWindowTextW(windowHandle(), win32::toWide(caption).c_str());
}

bool TForm::Visible() const {
    return handleAllocated() && IsWindowVisible(windowHandle());
}

// Made on first use and kept until systemColorsChanged drops it. The form owns the brush, so
// callers must not delete it or hold it across a colour change.
HBRUSH TForm::backgroundBrush() {
    if (!brush_) {
        brush_.reset(CreateSolidBrush(
            colorToRgb(shownColor(settings_.color, ColorRole::surface, highContrast_))));
    }
    return brush_.get();
}

void TForm::show() {
    Handle();
    // The position rule applies only once, so a form that was moved, hidden and shown again stays
    // where it was left.
    if (!shown_) {
        placeByPosition();
        shown_ = true;
    }
    ShowWindow(windowHandle(), SW_SHOWNORMAL);
    SetForegroundWindow(windowHandle());
    // Activation by ShowWindow may already have set the focus through WM_ACTIVATE; it is then left
    // alone.
    if (ActiveControl() == nullptr) focusFirstControl();
    UpdateWindow(windowHandle());
}

// poDesktopCenter measures the area spanned by all monitors, poScreenCenter the primary one. The
// window's outer size is used, so the window must exist; poDesigned keeps the position given at
// creation.
void TForm::placeByPosition() {
    Size area;
    switch (settings_.position) {
        case poDesktopCenter:
            area = {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
            break;
        case poScreenCenter:
            area = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            break;
        case poDesigned:
        default:
            return;
    }
    RECT rect{};
    GetWindowRect(windowHandle(), &rect);
    const Point position = centredPosition(area, {rect.right - rect.left, rect.bottom - rect.top});
    SetWindowPos(windowHandle(), nullptr, position.x, position.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// With no starting control the search returns the first tab stop in z-order, which is why
// arrangeTabOrder must have run. Without a tab stop the focus is unchanged.
void TForm::focusFirstControl() {
    HWND first = GetNextDlgTabItem(windowHandle(), nullptr, FALSE);
    if (first != nullptr) SetFocus(first);
}

// Hiding keeps the window and its controls alive, so a later show() brings back the same ones with
// their contents.
void TForm::close() {
    FormHost* host = formHost();
    if (host != nullptr && host->closeEndsApplication(this)) return;
    if (handleAllocated()) {
        ShowWindow(windowHandle(), SW_HIDE);
    }
}

// The focus lookup accepts inner windows, since the focus may sit in a combo box's edit field.
// Reflection asks for an exact match, so a message is handed only to the control whose own window
// sent it.
TControl* TForm::controlOf(HWND hwnd, bool includeInnerWindows) const {
    if (hwnd == nullptr) return nullptr;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control == nullptr || control->Handle() == nullptr) continue;
        if (control->Handle() == hwnd) return control;
        // The text field inside a combo box belongs to the combo box.
        if (includeInnerWindows && IsChild(control->Handle(), hwnd)) return control;
    }
    return nullptr;
}

TControl* TForm::ActiveControl() const {
    if (!handleAllocated()) return nullptr;
    return controlOf(GetFocus(), true);
}

bool TForm::reflectToControl(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT& result) {
    TControl* target = controlOf(control, false);
    return target != nullptr && target->reflect(message, wParam, lParam, result);
}

void TForm::enterPressed() {
    // Dialog keyboard handling turns Enter into IDOK for the window; it does the focused
    // control's default action (a button's click), and nothing where there is none.
    if (TControl* control = ActiveControl()) control->defaultAction();
}

void TForm::settingsChanged() {
    // High contrast switched on or off: everything is drawn again in the colours it asks.
    const bool highContrast = systemHighContrast();
    // WM_SETTINGCHANGE is broadcast for many unrelated settings; comparing first avoids a full
    // redraw for each.
    if (highContrast == highContrast_) return;
    highContrast_ = highContrast;
    systemColorsChanged();
}

void TForm::systemColorsChanged() {
    // Brushes of system colours (the form's face, controls that take it) were made from the
    // old values; the standard controls are told as top-level windows are.
    brush_.reset();
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control == nullptr) continue;
        control->systemColorsChanged();
        if (control->Handle() != nullptr) SendMessageW(control->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    }
    // RDW_ALLCHILDREN is needed because the form has WS_CLIPCHILDREN, which otherwise keeps the
    // redraw from reaching the controls.
    RedrawWindow(windowHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT TForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
        case WM_COMMAND:
            if (lParam != 0 &&
                reflectToControl(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result)) {
                return result;
            }
            // Control ids start at 100, so no control owns IDOK and Enter arrives with a null
            // lParam. Escape arrives as IDCANCEL and is ignored.
            if (lParam == 0 && HIWORD(wParam) == 0 && LOWORD(wParam) == IDOK) enterPressed();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (reflectToControl(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result)) {
                return result;
            }
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (reflectToControl(item->hwndItem, message, wParam, lParam, result)) return result;
            break;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (reflectToControl(header->hwndFrom, message, wParam, lParam, result)) return result;
            break;
        }
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(windowHandle(), &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, backgroundBrush());
            // A nonzero result tells Windows the background is already erased.
            return 1;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(windowHandle(), focus)) lastFocus_ = focus;
            } else if (HIWORD(wParam) == 0) {
                // The remembered window may have been destroyed while the form was inactive, and
                // its handle reused elsewhere, so both its existence and its parentage are
                // checked.
                if (lastFocus_ != nullptr && IsWindow(lastFocus_) &&
                    IsChild(windowHandle(), lastFocus_)) {
                    SetFocus(lastFocus_);
                } else {
                    focusFirstControl();
                }
            }
            // Default handling would move the focus to the form itself, undoing the choice just
            // made.
            return 0;
        case WM_CLOSE:
            close();
            // Returning here keeps default handling from destroying the window, which close() may
            // only have hidden.
            return 0;
        case WM_SYSCOLORCHANGE:
            highContrast_ = systemHighContrast();
            systemColorsChanged();
            return 0;
        case WM_SETTINGCHANGE:
            settingsChanged();
            break;
        case WM_NCDESTROY:
            // The controls' windows went with this one.
            destroyed_ = true;
            for (int i = 0; i < ComponentCount(); ++i) {
                auto* control = dynamic_cast<TControl*>(Components(i));
                if (control != nullptr) control->windowDestroyed();
            }
            break;
        default:
            break;
    }
    return defaultHandling(message, wParam, lParam);
}

}  // namespace gui
