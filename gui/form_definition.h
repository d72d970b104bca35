#pragma once
// A form definition: the window's settings and its components in creation order, as
// plain data checked by the compiler. Each row is made by component<&Form::Field>(name,
// settings): the field's type is the component's kind, and the settings are that kind's own
// struct (TButton::Settings<Form>, TComboBox::Settings<Form>, ...) with its defaults, the
// common control settings and the handler member functions wired to its events, so a
// misspelt setting or a handler of another form does not compile. loadForm turns the rows
// into components; the form's code holds only the handlers.

#include <functional>
#include <span>
#include <string_view>

#include "gui/component.h"
#include "gui/control.h"
#include "gui/form.h"

namespace gui {

template <class Form>
struct ComponentRow {
    std::string_view name;
    // Creates the component, owned by the form, into its field with its settings; null
    // when the component refused the form (the field then stays empty).
    std::function<TComponent*(Form& form)> create;
};

template <class Form>
struct FormDefinition {
    FormSettings form;
    std::span<const ComponentRow<Form>> components;
};

namespace detail {
template <class Member>
struct FieldOf;
template <class Form, class Kind>
struct FieldOf<Kind * Form::*> {
    using FormType = Form;
    using KindType = Kind;
};

// A kind with a static Create may refuse its owner and give null; the others are made
// with new.
template <class Kind>
Kind* makeComponent(TComponent& owner) {
    if constexpr (requires { Kind::create(&owner); }) {
        return Kind::create(&owner);
    } else {
        return new Kind(&owner);
    }
}
}  // namespace detail

template <auto Member>
using FormOf = typename detail::FieldOf<decltype(Member)>::FormType;
template <auto Member>
using KindOf = typename detail::FieldOf<decltype(Member)>::KindType;
// The settings of the field's kind for its form.
template <auto Member>
using SettingsOf = typename KindOf<Member>::template Settings<FormOf<Member>>;

// The row of the form's field Member: gui::component<&TForm1::Label1>("Label1", {...})
// creates a TLabel into Label1 with those TLabel settings.
template <auto Member>
ComponentRow<FormOf<Member>> component(std::string_view name, SettingsOf<Member> settings) {
    using Form = FormOf<Member>;
    using Kind = KindOf<Member>;
    return {name, [name, settings](Form& form) -> TComponent* {
                Kind* made = detail::makeComponent<Kind>(form);
                form.*Member = made;
                if (made != nullptr) {
                    made->setName(name);
                    made->applySettings(settings, form);
                }
                return made;
            }};
}

// A setting that names another component of the form: the control in the field Member,
// read when it is needed (gui::controlField<&TForm1::combStawek>).
template <auto Member>
TControl* controlField(FormOf<Member>& form) {
    return form.*Member;
}

// Builds the form's components from its definition. The window itself is created later,
// on demand.
template <class Form>
void loadForm(Form& form, const FormDefinition<Form>& definition) {
    form.applySettings(definition.form);
    for (const ComponentRow<Form>& row : definition.components) row.create(form);
}

}  // namespace gui
