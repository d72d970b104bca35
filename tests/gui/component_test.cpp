// TComponent: owners destroy what they own, last created first; a component destroyed on
// its own leaves its owner's list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/component.h"

namespace {

class TRecorded : public gui::TComponent {
  public:
    TRecorded(gui::TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), log_(log) {
        setName(name);
    }
    ~TRecorded() override { log_.push_back(Name()); }

  private:
    std::vector<std::string>& log_;
};

TEST(TComponent, RegistersWithItsOwner) {
    std::vector<std::string> log;
    gui::TComponent owner(nullptr);
    auto* first = new TRecorded(&owner, "first", log);
    auto* second = new TRecorded(&owner, "second", log);
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), first);
    EXPECT_EQ(owner.Components(1), second);
    EXPECT_EQ(second->Owner(), &owner);
    EXPECT_EQ(owner.findComponent("second"), second);
    EXPECT_EQ(owner.findComponent("third"), nullptr);
}

TEST(TComponent, OwnerDestroysWhatItOwnsLastCreatedFirstAndDeeply) {
    std::vector<std::string> log;
    {
        TRecorded owner(nullptr, "owner", log);
        new TRecorded(&owner, "a", log);
        auto* b = new TRecorded(&owner, "b", log);
        new TRecorded(b, "b.1", log);
        new TRecorded(&owner, "c", log);
    }
    // Each name is logged as its destructor starts, before the base part destroys what the
    // component owns.
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "c", "b", "b.1", "a"}));
}

TEST(TComponent, AComponentDestroyedFirstLeavesItsOwnersList) {
    std::vector<std::string> log;
    {
        TRecorded owner(nullptr, "owner", log);
        auto* a = new TRecorded(&owner, "a", log);
        new TRecorded(&owner, "b", log);
        delete a;
        ASSERT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.Components(0)->Name(), "b");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a", "owner", "b"}));
}

}  // namespace
