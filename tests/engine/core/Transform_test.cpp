#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "support/EngineFixture.h"

namespace rg::test {
namespace {

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, eps)
        << "(" << actual.x << "," << actual.y << "," << actual.z << ") vs (" << expected.x << ","
        << expected.y << "," << expected.z << ")";
}

class TransformTest : public EngineTest {
  protected:
    Transform& Make(Transform* parent = nullptr) {
        return engine().CreateObject("t", parent).transform();
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Transform& parent = Make();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make(&parent);
    child.SetLocalPosition({0, 0, 1});
    child.SetLocalEulerAngles({90, 0, 0});

    // The parent's forward is +x; one local unit forward is two world units there.
    ExpectVecNear(child.position(), {3, 2, 3});
    ExpectVecNear(child.forward(), {0, -1, 0});
    ExpectVecNear(child.lossyScale(), {2, 2, 2});
    ExpectVecNear(parent.right(), {0, 0, -1});
    ExpectVecNear(parent.up(), {0, 1, 0});
    ExpectVecNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
    ExpectVecNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVecNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    // Setting world values writes the matching local ones.
    child.SetPosition({1, 2, 5});
    ExpectVecNear(child.localPosition(), {-1, 0, 0});
    child.SetEulerAngles({0, 0, 0});
    ExpectVecNear(child.forward(), {0, 0, 1});
    ExpectVecNear(child.localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    Transform& parent = Make();
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 180, 0});
    parent.SetLocalScale({2, 1, 1});
    Transform& t = Make();
    t.SetPosition({1, 1, 1});

    t.SetParent(&parent);
    ExpectVecNear(t.position(), {1, 1, 1});
    ExpectVecNear(t.forward(), {0, 0, 1});
    ExpectVecNear(t.lossyScale(), {1, 1, 1});

    Transform& u = Make();
    u.SetLocalPosition({1, 0, 0});
    u.SetParent(&parent, false);
    ExpectVecNear(u.localPosition(), {1, 0, 0});
    ExpectVecNear(u.position(), {3, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = Make();
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, 5});
    ExpectVecNear(t.forward(), {0, 0, 1});
    t.LookAt({4, 4, 1});
    ExpectVecNear(t.forward(), glm::normalize(Vec3(3, 4, 0)));
    const Quat before = t.rotation();
    t.LookAt(t.position());  // no direction: the rotation stays
    EXPECT_NEAR(AngleBetween(before, t.rotation()), 0.0f, 1e-3f);
}

TEST_F(TransformTest, SiblingOrderAndVersionStamps) {
    Transform& parent = Make();
    Transform& a = Make(&parent);
    Transform& b = Make(&parent);
    Transform& c = Make(&parent);
    c.SetSiblingIndex(0);
    EXPECT_EQ(&parent.GetChild(0), &c);
    EXPECT_EQ(a.siblingIndex(), 1u);
    EXPECT_EQ(b.siblingIndex(), 2u);
    EXPECT_TRUE(a.IsChildOf(parent));
    EXPECT_FALSE(parent.IsChildOf(a));
    EXPECT_EQ(&a.root(), &parent);

    // A child's version grows when an ancestor moves, and not when a sibling does.
    const uint64_t v = a.version();
    b.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(a.version(), v);
    parent.SetLocalPosition({0, 1, 0});
    EXPECT_GT(a.version(), v);
}

}  // namespace
}  // namespace rg::test
