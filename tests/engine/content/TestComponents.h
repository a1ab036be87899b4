#pragma once
// Small registered components the content tests build trees from.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"

namespace rg::test {

/// Hit points; records the order creation hooks ran in.
class TestHealth : public Component {
    RG_COMPONENT(TestHealth)
  public:
    int hitPoints_ = 100;
    Color tint_;
    static std::vector<std::string>& created();

  protected:
    void OnCreate() override { created().push_back(gameObject().name()); }
};

/// Holds references; notes at creation whether they were already bound.
class TestAim : public Component {
    RG_COMPONENT(TestAim)
  public:
    Ref<TestHealth> target_;
    ObjectRef anchor_;
    std::vector<ObjectRef> waypoints_;
    bool boundAtCreate_ = false;

  protected:
    void OnCreate() override { boundAtCreate_ = static_cast<bool>(target_); }
};

/// Loads the JSON resource it names when created, as renderers and trees load their files.
class TestLoader : public Component {
    RG_COMPONENT(TestLoader)
  public:
    std::string resource_;

  protected:
    void OnCreate() override;
};

}  // namespace rg::test
