#include "engine/anim/Ragdoll.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/anim/RagdollJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

using Json = nlohmann::json;

// A soldier standing 3 m up over a floor: pelvis, spine 0.5 m above it, head 0.4 m above that.
// His idle animation leans the spine 0.2 m to the side over one second.
class RagdollTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // A fresh engine and soldier, for each case of a table.
    void Rebuild() {
        engine_.reset();
        engine_ = std::make_unique<Engine>(EngineSettings{.seed = 1});
        Build();
    }
    void Build() {
        PhysicsWorld::Of(engine());
        GameObject& floor = engine().CreateObject("Floor");
        floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});  // top at y = 0.5

        GameObject& unit = engine().CreateObject("Soldier");
        animator_ = &unit.AddComponent<AnimationController>();
        GameObject& rig = engine().CreateObject("Ragdoll", &unit.transform());
        pelvis_ = &Bone("Pelvis", rig.transform(), {0, 3, 0});
        spine_ = &Bone("Spine", pelvis_->transform(), {0, 0.5f, 0});
        head_ = &Bone("Head", spine_->transform(), {0, 0.4f, 0});
        ragdoll_ = &rig.AddComponent<Ragdoll>();
        Json lean = {
            {"path", "Ragdoll/Pelvis/Spine"},
            {"position",
             {{{"time", 0}, {"value", {0, 0.5, 0}}}, {{"time", 1}, {"value", {0.2, 0.5, 0}}}}}};
        animator_->SetController(AnimationControllerAsset::Parse(
            {{"layers", {{{"states", {{{"name", "Idle"}, {"tracks", {lean}}}}}}}}},
            "Anim/Soldier"));
    }

    Rigidbody& Bone(const char* name, Transform& parent, Vec3 local) {
        GameObject& o = engine().CreateObject(name, &parent);
        o.transform().SetLocalPosition(local);
        o.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(10);
        return rb;
    }

    void Die() {
        ragdoll_->SetState(RagdollState::Dead);
        ragdoll_->SetPinWeight(0);
        ragdoll_->SetMappingWeight(1);
        ragdoll_->SetMuscleWeight(0.1f);
    }

    static float Gap(const Rigidbody& a, const Rigidbody& b) {
        return glm::distance(a.transform().position(), b.transform().position());
    }

    AnimationController* animator_ = nullptr;
    Rigidbody* pelvis_ = nullptr;
    Rigidbody* spine_ = nullptr;
    Rigidbody* head_ = nullptr;
    Ragdoll* ragdoll_ = nullptr;
};

TEST_F(RagdollTest, AliveFollowsTheAnimationDeadFallsAndIsThrownFrozenStops) {
    for (JointKind headJoint : {JointKind::ConeTwist, JointKind::Hinge}) {
        SCOPED_TRACE(headJoint == JointKind::Hinge ? "hinge" : "cone-twist");
        Rebuild();
        auto& joint = head_->gameObject().AddComponent<RagdollJoint>();
        joint.SetKind(headJoint);
        joint.SetAxis({1, 0, 0});

        // Alive: kinematic bones on the animated pose.
        Frames(70);
        EXPECT_TRUE(pelvis_->isKinematic());
        EXPECT_NEAR(pelvis_->transform().position().y, 3, 1e-4);
        EXPECT_NEAR(spine_->transform().localPosition().x, 0.2f, 1e-4);
        ASSERT_EQ(ragdoll_->muscles().size(), 3u);
        EXPECT_EQ(ragdoll_->firstMuscleBody(), pelvis_);

        // Dead: the body falls under gravity and its joints hold it together.
        Die();
        Frames(30);
        EXPECT_FALSE(animator_->enabled()) << "the animation lets go of the bones";
        EXPECT_FALSE(pelvis_->isKinematic());
        EXPECT_EQ(ragdoll_->jointCount(), 2u);
        EXPECT_LT(pelvis_->transform().position().y, 2.3f);
        EXPECT_NEAR(Gap(*pelvis_, *spine_), glm::length(Vec3(0.2f, 0.5f, 0)), 0.08f);
        EXPECT_NEAR(Gap(*spine_, *head_), 0.4f, 0.08f);

        // A velocity change on the first muscle throws the whole body: the joints drag the
        // spine along, and the limp head swings but stays on.
        const Vec3 pelvisBefore = pelvis_->transform().position();
        const Vec3 spineBefore = spine_->transform().position();
        ragdoll_->firstMuscleBody()->AddForce({6, 0, 0}, ForceMode::VelocityChange);
        Frames(20);
        EXPECT_GT(pelvis_->transform().position().x - pelvisBefore.x, 0.8f);
        EXPECT_GT(spine_->transform().position().x - spineBefore.x, 0.3f);
        EXPECT_NEAR(Gap(*spine_, *head_), 0.4f, 0.08f);

        // Frozen: the bones stop where they lie.
        ragdoll_->SetState(RagdollState::Frozen);
        const Vec3 lying = head_->transform().position();
        Frames(30);
        EXPECT_TRUE(head_->isKinematic());
        EXPECT_LT(glm::distance(head_->transform().position(), lying), 1e-5f);
    }
}

TEST_F(RagdollTest, DeadBodyStaysLimpWhenOtherCodeMakesItsBonesKinematic) {
    Frames(2);
    Die();
    for (Rigidbody* bone : ragdoll_->muscles()) {
        bone->SetKinematic(true);
    }
    Frames(30);
    EXPECT_LT(pelvis_->transform().position().y, 2.3f);
}

TEST_F(RagdollTest, PinWeightHoldsDeadBonesOnTheirPose) {
    Frames(2);
    Die();
    ragdoll_->SetPinWeight(1);
    Frames(30);
    EXPECT_NEAR(pelvis_->transform().position().y, 3, 0.05f);
    ragdoll_->SetPinWeight(0);
    Frames(30);
    EXPECT_LT(pelvis_->transform().position().y, 2.3f);
}

TEST_F(RagdollTest, BonesDestroyedWhileJointedLeaveTheRestSimulated) {
    Frames(2);
    Die();
    Frames(5);
    engine().Destroy(head_->gameObject());
    Frames(5);
    EXPECT_EQ(ragdoll_->jointCount(), 1u);
    EXPECT_EQ(ragdoll_->muscles().size(), 2u);
    // The whole unit goes while its body is still falling.
    engine().Destroy(*engine().Find("Soldier"));
    Frames(3);
    EXPECT_EQ(engine().Find("Soldier"), nullptr);
}

}  // namespace
}  // namespace rg
