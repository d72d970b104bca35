// Loading a form definition: rows become the form's components in order, and a component
// that refuses its owner leaves its field empty without stopping the rest.

#include <gtest/gtest.h>

#include <array>

#include "gui/form.h"
#include "gui/form_definition.h"

namespace {

class TPlain : public gui::TComponent {
  public:
    using gui::TComponent::TComponent;
};

class TRowsForm : public gui::TForm {
  public:
    explicit TRowsForm(gui::TComponent* owner);

    TPlain* Refused = nullptr;
    TPlain* Plain = nullptr;
};

// A factory like the launcher's: it tells the user and gives no component.
gui::TComponent* refuse(TRowsForm& form) {
    form.Refused = nullptr;
    return nullptr;
}

const std::array<gui::ComponentRow<TRowsForm>, 2> kRows{{
    {.create = &refuse, .name = "Refused"},
    {.create = gui::field<&TRowsForm::Plain>, .name = "Plain"},
}};

TRowsForm::TRowsForm(gui::TComponent* owner) : gui::TForm(owner) {
    gui::loadForm<TRowsForm>(*this, {.form = {}, .components = kRows});
}

TEST(FormDefinition, ARefusedComponentLeavesItsFieldEmptyAndTheLaterRowsAreBuilt) {
    TRowsForm form(nullptr);
    EXPECT_EQ(form.Refused, nullptr);
    ASSERT_NE(form.Plain, nullptr);
    EXPECT_EQ(form.Plain->Name(), "Plain");
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), form.Plain);
    EXPECT_EQ(form.FindComponent("Refused"), nullptr);
}

}  // namespace
