#pragma once
// The movement part of a unit. The unit hands itself over at its first frame (Init); then the
// unit, its tree tasks and its subclasses drive it: follow a path point by point (StartMove),
// chase a transform (MoveToTransform), go to a point (MoveToVector3), stop, set the speed. The
// base only keeps the mode and plays the run animation; subclasses decide how the body moves.
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "game/contracts/GameData.h"

namespace rg::game {

class AIBase;

class AIMoveBase : public Component {
    RG_COMPONENT(AIMoveBase)
  public:
    /// True while moving.
    bool isMove = false;
    /// Index of the path point aimed at; point 0 is where the unit was placed.
    int index = 1;
    /// The world point aimed at.
    Vec3 targetPos{0};
    /// The path being followed (empty until StartMove).
    GameData::AIMovePathData currentPath;
    /// Whether currentPath was given by StartMove.
    bool hasPath = false;
    /// The unit; set by Init.
    Ref<AIBase> owner;
    /// Arrival distance, in meters (each mover says how it uses it).
    float stopDistance = 1;
    /// Called when the end of the path is reached.
    std::function<void()> OnGetTarget;
    /// The object chased by MoveToTransform.
    ObjectRef target;
    /// Mode: chasing `target`.
    bool isMoveToTransform = false;
    /// Mode: following the path or going to a point.
    bool isMoveToVector = false;
    /// The configured speed, in meters per second (copied from currentSpeed at creation).
    float SetSpeed = 3;
    /// The speed in use, in meters per second.
    float currentSpeed = 3;

    /// Take `unit` as the owner.
    virtual void Init(AIBase& unit);
    /// Follow `path` from point `index` on.
    virtual void StartMove(const GameData::AIMovePathData& path);
    /// Chase `chased` (an object's transform).
    virtual void MoveToTransform(Transform& chased);
    /// Go to the world point `pos`.
    virtual void MoveToVector3(const Vec3& pos);
    /// Stop moving.
    virtual void StopMove();
    /// Use `speed` (meters per second) from now on.
    virtual void SetSpeedValue(float speed);

    /// Restart the path at point 0.
    void ResetIndex() { index = 0; }
    /// Set the two mode flags.
    void SwitchMoveState(bool trans, bool vec);

  protected:
    void OnCreate() override;
    /// Play "Run" on the owner's animator; from a random time when the mover was idle.
    void PlayRunForOrder();
    /// Play animation state `state` on the owner's animator, if it has one.
    void PlayOwnerAnim(const std::string& state, double normalizedTime = 0);
    /// Return `p` spread on x and z by values drawn from [-spread, spread].
    Vec3 Spread(const Vec3& p, float spread);
    /// Return whether `index` names a point of the current path.
    bool IndexOnPath() const;
    /// Invoke OnGetTarget if set.
    void NotifyArrival();
};

}  // namespace rg::game
