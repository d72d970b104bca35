#pragma once
// The root of the window layer's objects: TObject, the TNotifyEvent handler type, and
// TComponent, a named object with an owner that destroys the components it owns.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An event handler: receives the component that raised the event. An unset handler is
// simply not called.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A handler member function of a form, as a form definition names it.
template <class Form>
using FormHandler = void (Form::*)(TObject* Sender);

// The event handler that calls `handler` on `form`; none for a null handler.
template <class Form>
TNotifyEvent bindHandler(Form& form, FormHandler<Form> handler) {
    if (handler == nullptr) return {};
    return [&form, handler](TObject* sender) { (form.*handler)(sender); };
}

class TComponent : public TObject {
  public:
    // Registers the new component among owner's components when there is an owner.
    explicit TComponent(TComponent* owner);
    // Destroys the owned components, the last created first, and leaves the owner's list.
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* findComponent(std::string_view name) const;

  protected:
    void destroyComponents();

  private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

}  // namespace gui
