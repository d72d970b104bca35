// Where a launcher may be placed, its values after construction, and its settings and events
// from a form definition.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/application.h"
#include "gui/button.h"
#include "gui/form.h"
#include "gui/form_definition.h"
#include "launcher_test_support.h"
#include "thanks/launcher_system.h"
#include "thanks/sfexec.h"

namespace thanks {
namespace {

// One recorded message box. The strings are copies, because the recorder is handed string views
// that need not outlive the call.
struct ShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

// Message boxes are recorded instead of shown.
class RecordedBoxes {
  public:
    // The stored function captures this, so the object must stay where it is while launchers are
    // created.
    RecordedBoxes() {
        launcherSystem().messageBox = [this](std::string_view text, std::string_view caption,
                                             unsigned flags) {
            boxes_.push_back({std::string(text), std::string(caption), flags});
            // Answers at once as if the user had pressed OK, so a test never waits for a click.
            return IDOK;
        };
    }
    const std::vector<ShownBox>& boxes() const { return boxes_; }

  private:
    // As a member it is constructed before the constructor's body replaces messageBox, so it
    // exists before the change it is there for.
    test::ScopedLauncherSystem restore_;
    std::vector<ShownBox> boxes_;
};

// Adds nothing to TForm. It shows that a class derived from the form is accepted too, not just
// TForm itself.
class TDerivedForm : public gui::TForm {
  public:
    using gui::TForm::TForm;
};

struct OwnerCase {
    const char* label;
    // Makes the owner (null for none); `keep` holds what the test must destroy.
    std::function<gui::TComponent*(std::unique_ptr<gui::TComponent>& keep)> owner;
    // True expects a launcher and no message box; false expects null and exactly one box.
    bool accepted;
};
// GoogleTest finds this through the argument's namespace and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const OwnerCase& value, std::ostream* out) {
    *out << value.label;
}

class Owner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(Owner, MustBeAFormOrTheLauncherIsRefusedWithAMessageBox) {
    // Must stand before create, or a refusal would open a real message box. Declared first, it
    // also outlives the component held by `keep`.
    RecordedBoxes boxes;
    std::unique_ptr<gui::TComponent> keep;
    gui::TComponent* owner = GetParam().owner(keep);
    // Counted before the call, so the checks below also hold for an owner that already has
    // components, as the application object may.
    const int componentsBefore = owner != nullptr ? owner->ComponentCount() : 0;

    TsfAppExec* launcher = TsfAppExec::create(owner);

    if (GetParam().accepted) {
        // An assertion that ends the test, because the checks after it dereference the launcher.
        ASSERT_NE(launcher, nullptr);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(launcher->Owner(), owner);
        ASSERT_EQ(owner->ComponentCount(), componentsBefore + 1);
        // The new launcher must come last: with no components before, it is at index 0 and the
        // count becomes 1.
        EXPECT_EQ(owner->Components(componentsBefore), launcher);
    } else {
        EXPECT_EQ(launcher, nullptr);
        // Ends the test on any other count, since the checks below read element 0.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "TsfExec can only be placed in a form");
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].flags, static_cast<unsigned>(MB_OK));  // no icon
        if (owner != nullptr) {
            // A refused launcher must not stay registered with the owner that refused it. The
            // "none" case has no owner to ask.
            EXPECT_EQ(owner->ComponentCount(), componentsBefore);
        }
    }
}

// The owners are made by functions, so nothing is constructed while the table is built, only when
// a case runs. The first four rows hand their component to `keep`; the last two leave it empty,
// since the test does not own the application object and null needs no owner.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Owner,
    ::testing::Values(OwnerCase{"form",
                                [](std::unique_ptr<gui::TComponent>& keep) {
                                    keep = std::make_unique<gui::TForm>(nullptr);
                                    return keep.get();
                                },
                                true},
                      OwnerCase{"derived_form",
                                [](std::unique_ptr<gui::TComponent>& keep) {
                                    keep = std::make_unique<TDerivedForm>(nullptr);
                                    return keep.get();
                                },
                                true},
                      OwnerCase{"component",
                                [](std::unique_ptr<gui::TComponent>& keep) {
                                    keep = std::make_unique<gui::TComponent>(nullptr);
                                    return keep.get();
                                },
                                false},
                      OwnerCase{"control",
                                [](std::unique_ptr<gui::TComponent>& keep) {
                                    keep = std::make_unique<gui::TButton>(nullptr);
                                    return keep.get();
                                },
                                false},
                      OwnerCase{"application",
                                [](std::unique_ptr<gui::TComponent>&) -> gui::TComponent* {
                                    return gui::Application;
                                },
                                false},
                      OwnerCase{"none",
                                [](std::unique_ptr<gui::TComponent>&) -> gui::TComponent* {
                                    return nullptr;
                                },
                                false}));

TEST(LauncherValues, AfterConstructionAreEmptyShowNormalWaitAndZeroCodes) {
    gui::TForm form(nullptr);
    const TsfAppExec* launcher = TsfAppExec::create(&form);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->ApplicationName(), "");
    EXPECT_EQ(launcher->Parameters(), "");
    EXPECT_EQ(launcher->ShowType(), sstShowNormal);
    EXPECT_TRUE(launcher->Wait());
    EXPECT_EQ(launcher->ResultCode(), 0);
    EXPECT_EQ(launcher->ExitCode(), 0u);
    EXPECT_FALSE(launcher->BeforeExecute);
    EXPECT_FALSE(launcher->AfterExecute);
    // Checked when compiling. sstShowNormal is 9 here, but a program shown that way must receive
    // the Win32 command 1, so the enum value cannot be passed to the system as it is.
    static_assert(sizeof(TsfShowType) == 1);
    static_assert(sstShowNormal == 9 && sstHide == 0);
    static_assert(WM_APPEXECDONE == 0x7DEF);
}

// A window that carries a launcher in a field, as the offer window does.
class TLauncherForm : public gui::TForm {
  public:
    explicit TLauncherForm(gui::TComponent* owner);

    // Filled by loadForm through the member pointer in kRows; null until then.
    TsfAppExec* sfAppExec1 = nullptr;
    std::vector<std::string> handled;

    // A wrong sender gives a different text, so the one comparison of `handled` checks the order,
    // the number of calls and the sender together.
    void sfAppExec1BeforeExecute(gui::TObject* Sender) {
        handled.push_back(Sender == sfAppExec1 ? "before" : "before, other sender");
    }
    void sfAppExec1AfterExecute(gui::TObject* Sender) {
        handled.push_back(Sender == sfAppExec1 ? "after" : "after, other sender");
    }
};

// The row ties the field to its component name, settings and handlers. The show type and Wait
// differ from the defaults, so a setting that was dropped would be noticed. The program does not
// exist, so Execute can run both events without starting anything.
const std::array<gui::ComponentRow<TLauncherForm>, 1> kRows = {
    gui::component<&TLauncherForm::sfAppExec1>(
        "sfAppExec1", {.ApplicationName = "no-such-installer.exe",
                       .Parameters = "http://offer.example",
                       .ShowType = sstShowMaximized,
                       .Wait = false,
                       .BeforeExecute = &TLauncherForm::sfAppExec1BeforeExecute,
                       .AfterExecute = &TLauncherForm::sfAppExec1AfterExecute}),
};

// The base class and the field initialisers have run before this body, so the null in sfAppExec1
// cannot overwrite what loadForm stores there.
TLauncherForm::TLauncherForm(gui::TComponent* owner) : gui::TForm(owner) {
    gui::loadForm<TLauncherForm>(*this, {.form = {}, .components = kRows});
}

TEST(LauncherDefinition, TheDefaultsAreShowNormalAndWaitWithNoHandlers) {
    struct TDefaultsForm : gui::TForm {
        using gui::TForm::TForm;
        TsfAppExec* sfAppExec1 = nullptr;
    };
    // Sets the program name alone, so every other value checked below has to come from the
    // defaults of the row.
    static const std::array<gui::ComponentRow<TDefaultsForm>, 1> kDefaults = {
        gui::component<&TDefaultsForm::sfAppExec1>("sfAppExec1", {.ApplicationName = "x"}),
    };
    TDefaultsForm form(nullptr);
    gui::loadForm<TDefaultsForm>(form, {.form = {}, .components = kDefaults});
    ASSERT_NE(form.sfAppExec1, nullptr);
    EXPECT_EQ(form.sfAppExec1->ApplicationName(), "x");
    EXPECT_EQ(form.sfAppExec1->Parameters(), "");
    EXPECT_EQ(form.sfAppExec1->ShowType(), sstShowNormal);
    EXPECT_TRUE(form.sfAppExec1->Wait());
    EXPECT_FALSE(form.sfAppExec1->BeforeExecute);
    EXPECT_FALSE(form.sfAppExec1->AfterExecute);
}

TEST(LauncherDefinition, CreatesTheFieldWithItsSettingsAndWiresTheEvents) {
    TLauncherForm form(nullptr);

    ASSERT_NE(form.sfAppExec1, nullptr);
    EXPECT_EQ(form.findComponent("sfAppExec1"), form.sfAppExec1);
    EXPECT_EQ(form.sfAppExec1->Owner(), &form);
    EXPECT_EQ(form.sfAppExec1->ApplicationName(), "no-such-installer.exe");
    EXPECT_EQ(form.sfAppExec1->Parameters(), "http://offer.example");
    EXPECT_EQ(form.sfAppExec1->ShowType(), sstShowMaximized);
    EXPECT_FALSE(form.sfAppExec1->Wait());

    // The start fails, yet both handlers run: "before" ahead of the search for the file and
    // "after" once the code is recorded.
    form.sfAppExec1->Execute();
    EXPECT_EQ(form.sfAppExec1->ResultCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(form.handled, (std::vector<std::string>{"before", "after"}));
}

}  // namespace
}  // namespace thanks
