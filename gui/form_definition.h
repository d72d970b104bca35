#pragma once
// A form definition: the window's settings and its components in creation order, as
// plain data. Each row names the form's field that receives the component (the field's
// type is the component's kind), its settings, the settings of its own kind, and the
// events wired to the form's handler member functions. loadForm turns the rows into
// components; the form's code holds only the handlers.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gui/component.h"
#include "gui/control.h"
#include "gui/form.h"

namespace gui {

template <class Form>
using FormHandler = void (Form::*)(TObject* Sender);

// Creates the component of a row, owned by the form, and stores it in the form's field.
template <class Form>
using ComponentFactory = TComponent* (*)(Form& form);

namespace detail {
template <class Member>
struct FieldOf;
template <class Form, class Kind>
struct FieldOf<Kind * Form::*> {
    using FormType = Form;
    using KindType = Kind;
};
}  // namespace detail

// The factory for a field: gui::field<&TForm1::Label1> creates a TLabel into Label1.
template <auto Member>
TComponent* field(typename detail::FieldOf<decltype(Member)>::FormType& form) {
    using Kind = typename detail::FieldOf<decltype(Member)>::KindType;
    auto* component = new Kind(&form);
    form.*Member = component;
    return component;
}

struct Property {
    std::string_view name;
    PropertyValue value;
};

template <class Form>
struct EventWire {
    std::string_view event;  // "OnClick", "OnChange", ...
    FormHandler<Form> handler;
};

template <class Form>
struct ComponentRow {
    ComponentFactory<Form> create;
    std::string_view name;
    ControlSettings control;  // ignored for components that are not controls
    std::span<const Property> properties = {};
    std::span<const EventWire<Form>> events = {};
};

template <class Form>
struct FormDefinition {
    FormSettings form;
    std::span<const ComponentRow<Form>> components;
};

// Builds the form's components from its definition. The window itself is created later,
// on demand.
template <class Form>
void loadForm(Form& form, const FormDefinition<Form>& definition) {
    form.applySettings(definition.form);
    for (const ComponentRow<Form>& row : definition.components) {
        TComponent* component = row.create(form);
        // A component may refuse its owner (the launcher does, after telling the user);
        // then there is nothing to set up and its field stays empty.
        if (component == nullptr) continue;
        component->setName(row.name);
        if (auto* control = dynamic_cast<TControl*>(component)) {
            control->applySettings(row.control);
        }
        for (const Property& property : row.properties) {
            component->setProperty(property.name, property.value);
        }
        for (const EventWire<Form>& wire : row.events) {
            const FormHandler<Form> handler = wire.handler;
            component->setEvent(wire.event,
                                [&form, handler](TObject* sender) { (form.*handler)(sender); });
        }
    }
}

}  // namespace gui
