/*
 * Switches the rigid bodies under an object between following animation and being simulated by
 * Bullet. The setters and each physics step go through Apply, which compares the bodies and the
 * animator with the wanted mode and state and changes only what differs. While simulated, each
 * step then makes sure the joints exist and pulls the bones towards the poses captured when
 * simulation began. The bone list from CollectBones is what the other steps work on, so it has to
 * be filled first.
 */
#include "engine/anim/Ragdoll.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/anim/AnimationController.h"
#include "engine/anim/RagdollJoint.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace rg {

RG_REGISTER_COMPONENT(Ragdoll, "Ragdoll") {
    t.Field("mode", &Ragdoll::mode_,
            {{"Kinematic", RagdollMode::Kinematic}, {"Active", RagdollMode::Active}});
    t.Field("state", &Ragdoll::state_,
            {{"Alive", RagdollState::Alive},
             {"Dead", RagdollState::Dead},
             {"Frozen", RagdollState::Frozen}});
    t.Field("mappingWeight", &Ragdoll::mappingWeight_);
    t.Field("pinWeight", &Ragdoll::pinWeight_);
    t.Field("muscleWeight", &Ragdoll::muscleWeight_);
    t.Field("animator", &Ragdoll::animator_);
}

namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
// Bullet takes w last, while the Quat constructor used in FromTo takes it first.
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Scale is left out, since a Bullet transform holds only a rotation and an origin.
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Return the rotation that carries `from` onto `to` (both unit length).
Quat FromTo(const Vec3& from, const Vec3& to) {
    // The quaternion (1 + d, cross) normalises to half the angle between the vectors. From x to y,
    // d is 0 and the cross product is z, giving (1, 0, 0, 1) before scaling: 90 degrees about z.
    const float d = glm::dot(from, to);
    if (d > 0.9999f) {
        return Quat(1, 0, 0, 0);
    }
    if (d < -0.9999f) {
        // For opposite vectors the cross product vanishes, so turn half way round an axis
        // perpendicular to the first, made from a side vector that is not parallel to it.
        Vec3 side = std::abs(from.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(glm::cross(from, side)));
    }
    return glm::normalize(Quat(1 + d, glm::cross(from, to)));
}

float Clamp01(float w) {
    return std::clamp(w, 0.0f, 1.0f);
}

}  // namespace

Ragdoll::Ragdoll() = default;
// Defined here, where the Bullet header makes the constraint type complete; deleting the owned
// joints needs that.
Ragdoll::~Ragdoll() = default;

// Takes effect at once on an active component; otherwise the value is only stored until a later
// Apply.
void Ragdoll::SetMode(RagdollMode mode) {
    mode_ = mode;
    Apply();
}

void Ragdoll::SetState(RagdollState state) {
    state_ = state;
    Apply();
}

void Ragdoll::SetMappingWeight(float weight) {
    mappingWeight_ = Clamp01(weight);
    Apply();
}

// Needs no Apply, because PullToPins reads the weight at each step.
void Ragdoll::SetPinWeight(float weight) {
    pinWeight_ = Clamp01(weight);
}

// Damping is stored in the bodies, so a new weight has to be written to them.
void Ragdoll::SetMuscleWeight(float weight) {
    muscleWeight_ = Clamp01(weight);
    ApplyDamping();
}

// Collects the bones on demand, so it also works before the first frame. Bones that no longer
// exist are left out.
std::vector<Rigidbody*> Ragdoll::muscles() {
    if (bones_.empty()) {
        CollectBones();
    }
    std::vector<Rigidbody*> out;
    for (const Ref<Rigidbody>& bone : bones_) {
        if (Rigidbody* rb = bone.get()) {
            out.push_back(rb);
        }
    }
    return out;
}

Rigidbody* Ragdoll::firstMuscleBody() {
    if (bones_.empty()) {
        CollectBones();
    }
    // Null when there are no bones or the first one is gone; it does not move on to the next.
    return bones_.empty() ? nullptr : bones_.front().get();
}

void Ragdoll::OnFirstFrame() {
    CollectBones();
    Apply();
}

void Ragdoll::OnDisable() {
    RemoveJoints();
}

void Ragdoll::OnDestroy() {
    RemoveJoints();
}

// Apply comes first, so that the bodies are already dynamic and the pins captured when joints and
// pulls act on them.
void Ragdoll::OnPhysicsStep() {
    Apply();
    if (simulated()) {
        EnsureJoints();
        PullToPins();
    }
}

// Dead simulates in either mode, Alive only in Active mode, and Frozen in neither.
bool Ragdoll::simulated() const {
    return state_ == RagdollState::Dead ||
           (state_ == RagdollState::Alive && mode_ == RagdollMode::Active);
}

void Ragdoll::CollectBones() {
    bones_.clear();
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) {
        bones_.push_back(rb);
    }
    // An animator that is already set is kept; otherwise the search goes up through the parents
    // first, then down.
    if (!animator_) {
        animator_ = gameObject().GetComponentInParent<AnimationController>();
    }
    if (!animator_) {
        animator_ = gameObject().GetComponentInChildren<AnimationController>();
    }
}

void Ragdoll::Apply() {
    if (!isActiveAndEnabled()) {
        return;
    }
    const bool sim = simulated();
    for (const Ref<Rigidbody>& ref : bones_) {
        Rigidbody* bone = ref.get();
        // Equal flags mean the body is in the wrong mode, as when it is kinematic while simulation
        // is wanted.
        if (bone && bone->isKinematic() == sim) {
            bone->SetKinematic(!sim);
        }
    }
    // Only on the change into simulation; capturing at each step would move the pins along with
    // the falling bones.
    if (sim && !wasSimulated_) {
        CapturePins();
        ApplyDamping();
    }
    wasSimulated_ = sim;
    if (AnimationController* animator = animator_.get()) {
        // The animator runs only while Alive with a mapping weight below 1; at exactly 1 it is
        // switched off.
        const bool animate = state_ == RagdollState::Alive && mappingWeight_ < 1;
        if (animator->enabled() != animate) {
            animator->SetEnabled(animate);
        }
    }
}

void Ragdoll::EnsureJoints() {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (!world) {
        return;
    }
    // A joint whose body left the world (or came back as a new body) is stale: start over.
    bool stale = false;
    for (const Joint& j : joints_) {
        Rigidbody* parent = j.parent.get();
        Rigidbody* child = j.child.get();
        // The addresses are compared because a constraint keeps references to the two bodies it
        // was built with.
        stale = stale || !parent || !child || !world->HasConstraint(*j.constraint) ||
                &j.constraint->getRigidBodyA() != parent->body() ||
                &j.constraint->getRigidBodyB() != child->body();
    }
    if (stale) {
        RemoveJoints();
    }
    // Joints are rebuilt all together or not at all, so a non-empty list that is not stale is
    // complete enough to keep.
    if (!joints_.empty()) {
        return;
    }
    for (const Ref<Rigidbody>& ref : bones_) {
        Rigidbody* child = ref.get();
        if (!child || !child->body()) {
            continue;
        }
        // The bone hangs from the nearest bone above it inside this ragdoll.
        for (Transform* t = child->transform().parent(); t; t = t->parent()) {
            Rigidbody* parent = t->gameObject().GetComponent<Rigidbody>();
            if (parent &&
                std::find(bones_.begin(), bones_.end(), Ref<Rigidbody>(parent)) != bones_.end()) {
                if (parent->body()) {
                    BuildJoint(*parent, *child);
                }
                // Stops at the nearest bone even if it has no body yet, instead of hanging the
                // child from one further up.
                break;
            }
            if (t == &transform()) {
                break;
            }
        }
    }
    // Added once the list is built, so the world receives constraints that joints_ already owns.
    for (Joint& j : joints_) {
        world->AddConstraint(*j.constraint);
    }
}

void Ragdoll::BuildJoint(Rigidbody& parent, Rigidbody& child) {
    const RagdollJoint defaults;
    const RagdollJoint* joint = child.gameObject().GetComponent<RagdollJoint>();
    if (!joint) {
        joint = &defaults;
    }
    // An axis too short to normalise falls back to y.
    const Vec3 axis =
        glm::length(joint->axis()) > 1e-6f ? glm::normalize(joint->axis()) : Vec3(0, 1, 0);
    // Bullet twists a cone about the frame's x axis and turns a hinge about its z axis.
    const Vec3 frameAxis = joint->kind() == JointKind::Hinge ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    btTransform inChild(ToBt(FromTo(frameAxis, axis)), btVector3(0, 0, 0));
    // Expresses the child's joint frame in the parent's space, using the current pose. Both frames
    // coincide at first, so the joint starts without error and its limits are measured from this
    // pose.
    btTransform inParent =
        PoseOf(parent.transform()).inverse() * PoseOf(child.transform()) * inChild;
    btRigidBody& a = *parent.body();
    btRigidBody& b = *child.body();
    // The joint limits are in degrees and Bullet wants radians: 90 becomes about 1.571.
    const float rad = glm::pi<float>() / 180.0f;
    std::unique_ptr<btTypedConstraint> constraint;
    if (joint->kind() == JointKind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(a, b, inParent, inChild);
        hinge->setLimit(joint->lowLimit() * rad, joint->highLimit() * rad);
        constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, inParent, inChild);
        cone->setLimit(joint->swingLimit() * rad, joint->swingLimit() * rad,
                       joint->twistLimit() * rad);
        constraint = std::move(cone);
    }
    joints_.push_back({&parent, &child, std::move(constraint)});
}

void Ragdoll::RemoveJoints() {
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) {
        // Each constraint leaves the world before clear destroys it, or the world would keep a
        // dangling pointer.
        for (Joint& j : joints_) {
            world->RemoveConstraint(*j.constraint);
        }
    }
    joints_.clear();
}

void Ragdoll::CapturePins() {
    pins_.clear();
    for (const Ref<Rigidbody>& ref : bones_) {
        if (Rigidbody* bone = ref.get()) {
            pins_.push_back({ref, bone->transform().position(), bone->transform().rotation()});
        }
    }
}

void Ragdoll::PullToPins() {
    const double step = engine().time().Delta();
    // Skips steps too short to divide by.
    if (pinWeight_ <= 0 || step <= Time::kMinStep) {
        return;
    }
    const float w = pinWeight_;
    for (const Pin& pin : pins_) {
        Rigidbody* bone = pin.bone.get();
        if (!bone || bone->isKinematic()) {
            continue;
        }
        // The velocity that reaches the pinned pose in one step, blended in by the pin weight.
        const Transform& t = bone->transform();
        // A bone 0.1 units away with a step of 0.02 seconds needs a speed of 5; from rest, a pin
        // weight of 0.5 gives it 2.5.
        const Vec3 toPin = (pin.position - t.position()) / static_cast<float>(step);
        bone->SetVelocity(glm::mix(bone->velocity(), toPin, w));
        Quat delta = pin.rotation * glm::inverse(t.rotation());
        // A quaternion and its negative are the same rotation. Flipping a negative w picks the
        // shorter way round: -0.5 stands for 240 degrees, its negative for 120.
        if (delta.w < 0) {
            delta = -delta;
        }
        // The clamp keeps rounding just above 1 from making acos return NaN. Below the small angle
        // tested next, the axis is too short to normalise, so no spin is asked for.
        const float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
        const Vec3 spin = angle > 1e-5f ? glm::normalize(Vec3(delta.x, delta.y, delta.z)) *
                                              (angle / static_cast<float>(step))
                                        : Vec3(0);
        bone->SetAngularVelocity(glm::mix(bone->angularVelocity(), spin, w));
    }
}

void Ragdoll::ApplyDamping() {
    // Strong muscles hold the joints stiff; weak ones leave the body limp.
    const float angular = 0.05f + 0.9f * muscleWeight_;
    for (const Ref<Rigidbody>& ref : bones_) {
        if (Rigidbody* bone = ref.get(); bone && bone->body()) {
            bone->body()->setDamping(0.05f, angular);
        }
    }
}

}  // namespace rg
