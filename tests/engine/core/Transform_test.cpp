/*
 * Checks that transforms turn local values into world values and back through a chain of parents,
 * and that reparenting, sibling order and version stamps keep to their rules. Most expected values
 * are worked out by hand from small poses. The test of kept world values instead compares the
 * engine with ChainMatrix, which multiplies the local values afresh, so a stale value shows up as
 * a difference. The last test reads a position from inside a hook that the reparenting itself sets
 * off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "support/EngineFixture.h"

namespace rg::test {
namespace {

// Compares by the length of the difference, so eps bounds the whole vector and not each component.
void ExpectVecNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, eps)
        << "(" << actual.x << "," << actual.y << "," << actual.z << ") vs (" << expected.x << ","
        << expected.y << "," << expected.z << ")";
}

class TransformTest : public EngineTest {
  protected:
    // With no parent the object sits at the root of the scene. The engine owns it, and the
    // reference is only borrowed.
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
    // Scale applies first, then rotation, then translation: {0,0,1} doubles to {0,0,2}, yaw 90
    // turns that to {2,0,0}, and adding {1,2,3} gives {3,2,3}.
    child.SetLocalPosition({0, 0, 1});
    child.SetLocalEulerAngles({90, 0, 0});

    // The parent's forward is +x; one local unit forward is two world units there.
    ExpectVecNear(child.position(), {3, 2, 3});
    ExpectVecNear(child.forward(), {0, -1, 0});
    ExpectVecNear(child.lossyScale(), {2, 2, 2});
    ExpectVecNear(parent.right(), {0, 0, -1});
    ExpectVecNear(parent.up(), {0, 1, 0});
    ExpectVecNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
    // Directions are turned but not scaled: the result has length 1 although the parent's scale is
    // 2.
    ExpectVecNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVecNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    // Setting world values writes the matching local ones.
    child.SetPosition({1, 2, 5});
    // The world offset from the parent is {0,0,2}. Undoing yaw 90 gives {-2,0,0}, and dividing by
    // the scale of 2 gives {-1,0,0}.
    ExpectVecNear(child.localPosition(), {-1, 0, 0});
    child.SetEulerAngles({0, 0, 0});
    ExpectVecNear(child.forward(), {0, 0, 1});
    // Facing world yaw 0 under a parent at yaw 90 needs a local yaw of -90, which reads back as
    // 270.
    ExpectVecNear(child.localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    Transform& parent = Make();
    parent.SetPosition({5, 0, 0});
    parent.SetEulerAngles({0, 180, 0});
    parent.SetLocalScale({2, 1, 1});
    Transform& t = Make();
    t.SetPosition({1, 1, 1});

    // Keeping the pose rewrites the local values: the offset {-4,1,1} becomes {4,1,-1} once yaw
    // 180 is undone, then {2,1,-1} after dividing by the scale, and the local x scale becomes 0.5.
    t.SetParent(&parent);
    ExpectVecNear(t.position(), {1, 1, 1});
    ExpectVecNear(t.forward(), {0, 0, 1});
    ExpectVecNear(t.lossyScale(), {1, 1, 1});

    Transform& u = Make();
    u.SetLocalPosition({1, 0, 0});
    u.SetParent(&parent, false);
    ExpectVecNear(u.localPosition(), {1, 0, 0});
    // Here the local position is kept and the world one moves: x of 1 doubles to 2, yaw 180 makes
    // it -2, and the parent's 5 brings it to 3.
    ExpectVecNear(u.position(), {3, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = Make();
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, 5});
    ExpectVecNear(t.forward(), {0, 0, 1});
    // The offset from {1,0,1} is {3,4,0} with length 5, so forward is {0.6,0.8,0}.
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
    // Moving c to the front shifts the others back by one, giving the order c, a, b.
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

// The world values of `t` worked out from the local values of the chain, with no cached state.
Mat4 ChainMatrix(const Transform& t) {
    Mat4 m(1);
    for (const Transform* p = &t; p; p = p->parent()) {
        // Walking from the leaf upwards, each ancestor's matrix goes on the left, so a point meets
        // the leaf's own scale, rotation and translation first and the root's last.
        m = glm::translate(Mat4(1), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
            glm::scale(Mat4(1), p->localScale()) * m;
    }
    return m;
}

/// Reads its object's world position when it is enabled.
class PositionOnEnable : public Component {
  public:
    // Starts at a value the test does not expect, so a hook that never ran cannot pass for a right
    // reading.
    Vec3 seen{0, 0, 0};

  protected:
    void OnEnable() override { seen = transform().position(); }
};

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    Transform& root = Make();
    Transform& mid = Make(&root);
    Transform& leaf = Make(&mid);
    Transform& other = Make();
    mid.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 2});
    other.SetPosition({-4, 0, 0});
    other.SetEulerAngles({0, 90, 0});
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each case starts from the state the one before it left, so their order
    // matters.
    const Case cases[] = {
        {"root moved",
         [&] {
             root.SetPosition({3, 0, 0});
         }},
        {"middle turned",
         [&] {
             mid.SetLocalEulerAngles({0, 90, 0});
         }},
        {"root scaled",
         [&] {
             root.SetLocalScale({2, 1, 3});
         }},
        {"root moved twice before a read",
         [&] {
             // No read comes between the two writes, so the second one changes a world value that
             // is already out of date.
             root.SetPosition({1, 1, 1});
             root.SetPosition({5, 0, -1});
         }},
        {"middle moved under another parent", [&] { mid.SetParent(&other, false); }},
        {"the other parent turned",
         [&] {
             other.SetEulerAngles({30, 0, 0});
         }},
        {"middle back to the scene root, pose kept", [&] { mid.SetParent(nullptr, true); }},
        {"middle's siblings reordered", [&] { mid.SetSiblingIndex(0); }},
        {"root's children detached", [&] { root.DetachChildren(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)leaf.position();  // read first, so a stale kept value would show
        c.change();
        // Must be worked out after the change, since it reads the local values as they now stand.
        const Mat4 expected = ChainMatrix(leaf);
        ExpectVecNear(leaf.position(), Vec3(expected[3]));
        // A w of 0 leaves out the translation, and normalizing takes out the length that scale
        // adds.
        ExpectVecNear(leaf.forward(), glm::normalize(Vec3(expected * Vec4(0, 0, 1, 0))));
        ExpectVecNear(leaf.TransformPoint({1, 2, 3}), Vec3(expected * Vec4(1, 2, 3, 1)));
        ExpectVecNear(leaf.InverseTransformPoint(Vec3(expected * Vec4(1, 2, 3, 1))), {1, 2, 3});
    }
    // The root's scale of {2,1,3} no longer reaches leaf, because mid has left the root. Hanging
    // leaf directly under root brings it back.
    ExpectVecNear(leaf.lossyScale(), {1, 1, 1});
    leaf.SetParent(&root, false);
    ExpectVecNear(leaf.lossyScale(), {2, 1, 3});
}

TEST_F(TransformTest, HooksRunByAReparentReadTheNewWorldPosition) {
    GameObject& shelf = engine().CreateObject("shelf");
    // With an inactive parent, prop is not enabled when the probe is added. Moving it under the
    // active stage is what runs OnEnable.
    shelf.SetActive(false);
    GameObject& stage = engine().CreateObject("stage");
    stage.transform().SetPosition({0, 10, 0});
    GameObject& prop = engine().CreateObject("prop", &shelf.transform());
    prop.transform().SetLocalPosition({1, 0, 0});
    auto& probe = prop.AddComponent<PositionOnEnable>();
    (void)prop.transform().position();
    // The world position was read just before, so a kept value would still say {1,0,0}. The hook
    // must already see the local {1,0,0} added to the stage's {0,10,0}.
    prop.transform().SetParent(&stage.transform(), /*worldPositionStays=*/false);
    ExpectVecNear(probe.seen, {1, 10, 0});
}

}  // namespace
}  // namespace rg::test
