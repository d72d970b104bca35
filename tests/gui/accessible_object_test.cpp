// The accessible objects of a form's controls, asked in the window's own process as a
// client in another apartment would ask them: what a child left out means, the dispatch
// interface that scripting clients use, and the end of an object's window.

#include <gtest/gtest.h>

#include <oleacc.h>

#include <array>
#include <memory>
#include <string>

#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/flat_speed_button.h"
#include "gui/form.h"
#include "gui/form_definition.h"
#include "gui/label.h"
#include "win32/scoped.h"

namespace guitest {
namespace {

class TAccessibleForm : public gui::TForm {
  public:
    using gui::TForm::TForm;

    gui::TFlatSpeedButton* FlatSpeedButton1 = nullptr;
    gui::TButton* Button1 = nullptr;
    gui::TLabel* Label1 = nullptr;
    gui::TComboBox* ComboBox1 = nullptr;
};

constexpr std::string_view kLevels[] = {"100", "200"};

const std::array<gui::ComponentRow<TAccessibleForm>, 4> kComponents{
    // Created first, far from the list in the z-order until it names it.
    gui::component<&TAccessibleForm::Label1>(
        "Label1", {.control = {.bounds = {120, 10, 70, 13}, .text = "Level"},
                   .FocusControl = gui::controlField<&TAccessibleForm::ComboBox1>}),
    gui::component<&TAccessibleForm::FlatSpeedButton1>(
        "FlatSpeedButton1", {.control = {.bounds = {10, 10, 97, 25}, .text = "I ACCEPT"}}),
    // A window of a system class, named for assistive technology.
    gui::component<&TAccessibleForm::Button1>(
        "Button1", {.control = {.bounds = {10, 50, 97, 25},
                                .text = "OK",
                                .tabOrder = 0,
                                .accessibleName = "Confirm the restore"}}),
    gui::component<&TAccessibleForm::ComboBox1>("ComboBox1",
                                                {.control = {.bounds = {120, 30, 70, 21},
                                                             .text = "100",
                                                             .tabOrder = 1,
                                                             .accessibleName = "Level"},
                                                 .Items = kLevels}),
};

const gui::FormDefinition<TAccessibleForm> kDefinition{
    .form = {.caption = "Accessible objects", .clientWidth = 200, .clientHeight = 100},
    .components = kComponents,
};

win32::ComRef<IAccessible> clientObject(HWND hwnd) {
    win32::ComRef<IAccessible> object;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(object.out())))) {
        object.reset();
    }
    return object;
}

VARIANT childOf(VARTYPE type, LONG value) {
    VARIANT child;
    VariantInit(&child);
    child.vt = type;
    if (type == VT_I4) child.lVal = value;
    if (type == VT_ERROR) child.scode = value;
    return child;
}

std::wstring nameOf(IAccessible* object, VARIANT child) {
    BSTR name = nullptr;
    std::wstring result = L"(failed)";
    if (SUCCEEDED(object->get_accName(child, &name)) && name != nullptr) {
        result.assign(name, SysStringLen(name));
    }
    SysFreeString(name);
    return result;
}

class AccessibleObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = std::make_unique<TAccessibleForm>(nullptr);
        gui::loadForm(*form_, kDefinition);
        ASSERT_NE(form_->Handle(), nullptr);
        flat_ = clientObject(form_->FlatSpeedButton1->Handle());
        button_ = clientObject(form_->Button1->Handle());
        ASSERT_TRUE(flat_);
        ASSERT_TRUE(button_);
    }

    win32::ComScope com_;
    std::unique_ptr<TAccessibleForm> form_;
    win32::ComRef<IAccessible> flat_;
    win32::ComRef<IAccessible> button_;
};

// Every way of naming the object itself gets the control's own answers, not the standard
// object's (which names a flat button by nothing and a system button by its caption).
TEST_F(AccessibleObjectTest, AChildLeftOutMeansTheObjectItself) {
    const struct {
        const char* name;
        VARIANT child;
    } selves[] = {
        {"CHILDID_SELF", childOf(VT_I4, CHILDID_SELF)},
        {"VT_EMPTY", childOf(VT_EMPTY, 0)},
        {"parameter not found", childOf(VT_ERROR, DISP_E_PARAMNOTFOUND)},
    };
    for (const auto& [name, child] : selves) {
        SCOPED_TRACE(name);
        EXPECT_EQ(nameOf(flat_.get(), child), L"I ACCEPT");
        EXPECT_EQ(nameOf(button_.get(), child), L"Confirm the restore");
        VARIANT role;
        VariantInit(&role);
        ASSERT_EQ(flat_->get_accRole(child, &role), S_OK);
        EXPECT_EQ(role.vt, VT_I4);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
        BSTR action = nullptr;
        ASSERT_EQ(flat_->get_accDefaultAction(child, &action), S_OK);
        EXPECT_STREQ(action, L"Press");
        SysFreeString(action);
        VARIANT state;
        VariantInit(&state);
        ASSERT_EQ(flat_->get_accState(child, &state), S_OK);
        EXPECT_EQ(state.vt, VT_I4);
        EXPECT_EQ(state.lVal & STATE_SYSTEM_FOCUSABLE, 0) << "a flat button takes no focus";
    }
}

// A scripting client reads the object only through IDispatch: by name, with the child left
// out, as Acc libraries and VBA do.
TEST_F(AccessibleObjectTest, ScriptingClientsReadTheControlsAnswersThroughDispatch) {
    UINT count = 0;
    ASSERT_EQ(flat_->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    const struct {
        const wchar_t* property;
        IAccessible* object;
        VARTYPE type;
        std::wstring text;
        LONG number;
    } cases[] = {
        {L"accName", flat_.get(), VT_BSTR, L"I ACCEPT", 0},
        {L"accName", button_.get(), VT_BSTR, L"Confirm the restore", 0},
        {L"accDefaultAction", flat_.get(), VT_BSTR, L"Press", 0},
        {L"accRole", flat_.get(), VT_I4, L"", ROLE_SYSTEM_PUSHBUTTON},
    };
    for (const auto& [property, object, type, text, number] : cases) {
        SCOPED_TRACE(std::string(property, property + wcslen(property)));
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(property)};
        ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        DISPPARAMS none{};
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                 &result, nullptr, nullptr),
                  S_OK);
        ASSERT_EQ(result.vt, type);
        if (type == VT_BSTR) {
            EXPECT_EQ(std::wstring(result.bstrVal, SysStringLen(result.bstrVal)), text);
        } else {
            EXPECT_EQ(result.lVal, number);
        }
        VariantClear(&result);
    }
}

// A client that keeps an object after its window is gone learns that it is gone, and gets
// no old name.
TEST_F(AccessibleObjectTest, AnObjectWhoseWindowIsDestroyedIsDisconnected) {
    form_.reset();
    for (IAccessible* object : {flat_.get(), button_.get()}) {
        const VARIANT self = childOf(VT_I4, CHILDID_SELF);
        BSTR name = nullptr;
        EXPECT_EQ(object->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
        EXPECT_EQ(name, nullptr);
        VARIANT state;
        VariantInit(&state);
        EXPECT_EQ(object->get_accState(self, &state), CO_E_OBJNOTCONNECTED);
        long children = -1;
        EXPECT_EQ(object->get_accChildCount(&children), CO_E_OBJNOTCONNECTED);
        win32::ComRef<IOleWindow> window;
        ASSERT_EQ(object->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(window.out())),
                  S_OK);
        HWND hwnd = nullptr;
        EXPECT_EQ(window->GetWindow(&hwnd), CO_E_OBJNOTCONNECTED);
    }
}

// The standard objects name a control by the label right before it in the z-order; the
// focus of a combo box sits in its text field, which is named as the list is.
TEST_F(AccessibleObjectTest, ALabelSitsRightBeforeTheControlItNamesAndTheTabOrderStays) {
    const HWND form = form_->Handle();
    const HWND button = form_->Button1->Handle();
    const HWND combo = form_->ComboBox1->Handle();
    EXPECT_EQ(GetWindow(combo, GW_HWNDPREV), form_->Label1->Handle());
    EXPECT_EQ(GetNextDlgTabItem(form, button, FALSE), combo);
    EXPECT_EQ(GetNextDlgTabItem(form, combo, FALSE), button);

    ShowWindow(form, SW_SHOWNORMAL);
    SetFocus(combo);
    const HWND focus = GetFocus();
    ASSERT_TRUE(focus == combo || IsChild(combo, focus));
    const win32::ComRef<IAccessible> focused = clientObject(focus);
    ASSERT_TRUE(focused);
    EXPECT_EQ(nameOf(focused.get(), childOf(VT_I4, CHILDID_SELF)), L"Level");
}

}  // namespace
}  // namespace guitest
