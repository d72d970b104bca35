#pragma once
// The root of the window layer's objects: TObject, the TNotifyEvent handler type, and
// TComponent, a named object with an owner that destroys the components it owns.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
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

// The value of a setting that belongs to one kind of component (a combo box's Items, a
// flat button's colours, a picture's data...), as a form definition states it.
using PropertyValue = std::variant<std::int64_t, bool, std::string_view,
                                   std::span<const std::string_view>, std::span<const std::byte>>;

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
    TComponent* FindComponent(std::string_view name) const;

    // Settings from a form definition that only some kinds understand. An unknown name is a
    // fault in the definition and throws std::invalid_argument.
    virtual void setProperty(std::string_view name, const PropertyValue& value);
    virtual void setEvent(std::string_view name, TNotifyEvent handler);

  protected:
    void destroyComponents();

  private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

}  // namespace gui
