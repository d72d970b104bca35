// Loading a form definition: rows become the form's components in order, and a component
// that refuses its owner leaves its field empty without stopping the rest.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gui/form.h"
#include "gui/form_definition.h"

namespace {

class TRefusing;
class TPlain;

class TRowsForm : public gui::TForm {
  public:
    explicit TRowsForm(gui::TComponent* owner);

    TRefusing* Refused = nullptr;
    TPlain* Plain = nullptr;
    TPlain* Other = nullptr;
    void PlainPoke(gui::TObject* Sender) { poked.push_back(Sender); }
    std::vector<gui::TObject*> poked;
};

// A kind that refuses its owner, as the launcher refuses any but a form: it would tell the
// user and give no component.
class TRefusing : public gui::TComponent {
  public:
    template <class Form>
    struct Settings {
        int Value = 0;
    };
    static TRefusing* create(gui::TComponent*) { return nullptr; }
    template <class Form>
    void applySettings(const Settings<Form>&, Form&) {
        ADD_FAILURE() << "settings applied to a component that does not exist";
    }

  private:
    using gui::TComponent::TComponent;
};

// A kind with settings of its own and an event.
class TPlain : public gui::TComponent {
  public:
    using gui::TComponent::TComponent;
    template <class Form>
    struct Settings {
        int Value = 7;
        gui::FormHandler<Form> OnPoke = nullptr;
    };
    template <class Form>
    void applySettings(const Settings<Form>& settings, Form& form) {
        value = settings.Value;
        OnPoke = gui::bindHandler(form, settings.OnPoke);
    }
    int value = 0;
    gui::TNotifyEvent OnPoke;
};

const std::array<gui::ComponentRow<TRowsForm>, 3> kRows{
    gui::component<&TRowsForm::Refused>("Refused", {.Value = 1}),
    gui::component<&TRowsForm::Plain>("Plain", {.OnPoke = &TRowsForm::PlainPoke}),
    gui::component<&TRowsForm::Other>("Other", {.Value = 3}),
};

TRowsForm::TRowsForm(gui::TComponent* owner) : gui::TForm(owner) {
    gui::loadForm<TRowsForm>(*this, {.form = {}, .components = kRows});
}

TEST(FormDefinition, BuildsEachRowsKindWithItsSettingsDefaultsAndEvents) {
    TRowsForm form(nullptr);
    ASSERT_NE(form.Plain, nullptr);
    ASSERT_NE(form.Other, nullptr);
    EXPECT_EQ(form.Plain->Name(), "Plain");
    EXPECT_EQ(form.Plain->Owner(), &form);
    EXPECT_EQ(form.Plain->value, 7) << "the kind's default";
    EXPECT_EQ(form.Other->value, 3);
    ASSERT_TRUE(form.Plain->OnPoke);
    form.Plain->OnPoke(form.Plain);
    EXPECT_EQ(form.poked, std::vector<gui::TObject*>{form.Plain});
    EXPECT_FALSE(form.Other->OnPoke) << "no handler named, none set";
}

TEST(FormDefinition, ARefusedComponentLeavesItsFieldEmptyAndTheLaterRowsAreBuilt) {
    TRowsForm form(nullptr);
    EXPECT_EQ(form.Refused, nullptr);
    ASSERT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.Components(0), form.Plain);
    EXPECT_EQ(form.Components(1), form.Other);
    EXPECT_EQ(form.findComponent("Refused"), nullptr);
}

}  // namespace
