#pragma once
// A mover that heads straight for each path point (spread by the point's full range), turning
// at most 5 degrees a frame and covering a fixed distance per frame.
#include "game/ai/AIMoveBase.h"

namespace rg {
class Rigidbody;
}

namespace rg::game {

class AIRigidbodyMove : public AIMoveBase {
    RG_COMPONENT(AIRigidbodyMove)
  public:
    /// Largest turn per frame, in degrees.
    static constexpr float kMaxTurnDegrees = 5;

    /// The last heading.
    Vec3 dir{0, 0, 1};
    /// The unit's rigid body (found at the first frame).
    Ref<Rigidbody> rigidbody;
    /// The up direction in the unit's local space used when turning.
    Vec3 selfUp{0, 1, 0};

    /// Follow `path` from point `index` on (no animation, mode flags untouched).
    void StartMove(const GameData::AIMovePathData& path) override;
    void StopMove() override { isMove = false; }

  protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    /// Aim at point `index`, or stop and notify past the last point.
    virtual void SetTarget();
    /// Arrived at the aim point: settle the body and go on to the next point.
    void Arrive();
    /// Return distance covered per frame along `heading`: speed x physics step length.
    Vec3 StepAlong(const Vec3& heading) const;
};

}  // namespace rg::game
