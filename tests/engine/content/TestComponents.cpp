/*
 * Registers the test components under the type and field names that content files use, which ties
 * each JSON field to its member.
 */
#include "TestComponents.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"

namespace rg::test {

std::vector<std::string>& TestHealth::created() {
    static std::vector<std::string> names;
    return names;
}

RG_REGISTER_COMPONENT(TestHealth, "TestHealth") {
    t.Field("hitPoints", &TestHealth::hitPoints_);
    t.Field("tint", &TestHealth::tint_);
}

RG_REGISTER_COMPONENT(TestAim, "TestAim") {
    t.Field("target", &TestAim::target_);
    t.Field("anchor", &TestAim::anchor_);
    t.Field("waypoints", &TestAim::waypoints_);
}

void TestLoader::OnCreate() {
    // An error thrown here is not caught, so it leaves the hook and reaches the code building the
    // object.
    engine().GetSystem<Resources>()->LoadJson(resource_);
}

RG_REGISTER_COMPONENT(TestLoader, "TestLoader") {
    t.Field("resource", &TestLoader::resource_);
}

}  // namespace rg::test
