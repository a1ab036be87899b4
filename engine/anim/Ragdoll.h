#pragma once
// A ragdoll: the bones below its object (every Rigidbody on it and its descendants, depth first;
// the first is the root bone, the first muscle), each hanging from the nearest bone above it by
// a joint (RagdollJoint, cone-twist by default).
//
//   alive   the bones follow the animated pose: kinematic in kinematic mode; in active mode they
//           are simulated and pinned to the pose they had when simulation began.
//   dead    the bones are simulated, held together by their joints; a velocity change on a bone
//           throws the body.
//   frozen  the bones stop where they lie (kinematic, at rest).
//
// The unit's animation controller drives the bones only while the ragdoll is alive and its
// mapping weight is below 1; otherwise the ragdoll disables it, so the pose the physics gives
// the bones is the one shown. The state is asserted again at every physics step, so a dead body
// stays limp even if other code makes a bone kinematic.
#include <memory>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/Rigidbody.h"

class btTypedConstraint;

namespace rg {

class AnimationController;

/// Whether living bones are moved by the animation or by the simulation.
enum class RagdollMode { Kinematic, Active };
/// The life of the body the ragdoll carries.
enum class RagdollState { Alive, Dead, Frozen };

class Ragdoll : public Component {
    RG_COMPONENT(Ragdoll)
  public:
    Ragdoll();
    ~Ragdoll() override;

    /// Return whether living bones follow the animation or the simulation.
    RagdollMode mode() const { return mode_; }
    /// Set the mode; the bones change at once.
    void SetMode(RagdollMode mode);
    /// Return the state of the body.
    RagdollState state() const { return state_; }
    /// Set the state; the bones change at once.
    void SetState(RagdollState state);

    /// Return how far the shown pose follows the physics (0: the animation, 1: the physics).
    float mappingWeight() const { return mappingWeight_; }
    /// Set the mapping weight (clamped to 0..1).
    void SetMappingWeight(float weight);
    /// Return how strongly simulated bones are pulled to their pinned pose, 0..1.
    float pinWeight() const { return pinWeight_; }
    /// Set the pin weight (clamped to 0..1).
    void SetPinWeight(float weight);
    /// Return the muscle strength, 0..1: stiff joints at 1, limp ones near 0.
    float muscleWeight() const { return muscleWeight_; }
    /// Set the muscle weight (clamped to 0..1).
    void SetMuscleWeight(float weight);

    /// Return the bones' rigid bodies, root first.
    std::vector<Rigidbody*> muscles();
    /// Return the first muscle's rigid body (the root bone), or null.
    Rigidbody* firstMuscleBody();
    /// Return the number of joints in the simulation.
    size_t jointCount() const { return joints_.size(); }

  protected:
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

  private:
    struct Joint {
        Ref<Rigidbody> parent;
        Ref<Rigidbody> child;
        std::unique_ptr<btTypedConstraint> constraint;  // complete only in Ragdoll.cpp
    };
    struct Pin {
        Ref<Rigidbody> bone;
        Vec3 position;
        Quat rotation;
    };

    bool simulated() const;
    void CollectBones();
    void Apply();
    void EnsureJoints();
    void BuildJoint(Rigidbody& parent, Rigidbody& child);
    void RemoveJoints();
    void CapturePins();
    void PullToPins();
    void ApplyDamping();

    RagdollMode mode_ = RagdollMode::Kinematic;
    RagdollState state_ = RagdollState::Alive;
    float mappingWeight_ = 0;
    float pinWeight_ = 1;
    float muscleWeight_ = 1;
    Ref<AnimationController> animator_;

    std::vector<Ref<Rigidbody>> bones_;
    std::vector<Joint> joints_;
    std::vector<Pin> pins_;
    bool wasSimulated_ = false;
};

}  // namespace rg
