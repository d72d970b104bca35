/*
 * Keeps owner and component linked both ways: construction adds a raw pointer to the owner's list,
 * destruction takes it out.
 */
#include "gui/component.h"

#include <algorithm>

namespace gui {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    destroyComponents();
    if (owner_ != nullptr) std::erase(owner_->components_, this);
}

void TComponent::destroyComponents() {
    // Reading the last entry afresh each round keeps the loop valid when a component's destructor
    // removes others from this list.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        last->owner_ = nullptr;  // already out of our list
        delete last;
    }
}

TComponent* TComponent::findComponent(std::string_view name) const {
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [name](const TComponent* c) { return c->Name() == name; });
    return found == components_.end() ? nullptr : *found;
}

}  // namespace gui
