#pragma once
// A mechanism (a rolling log, a swinging crate...): shot once, it travels kinematically towards
// its end point at `speed` and stops short of it on the first physics step whose move would
// reach it. A unit on the "AI" layer that enters its trigger volume loses its navigation agent
// and stops following its path.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "game/contracts/IHurtObject.h"

namespace rg {
class Rigidbody;
}  // namespace rg

namespace rg::game {

class Point;

class JiGuan : public Component, public IHurtObject {
    RG_COMPONENT(JiGuan)
  public:
    /// The marker of the end point.
    Ref<Point> target;
    /// The mechanism's own rigid body (taken before the first frame).
    Ref<Rigidbody> rigidbody;
    /// Travel speed, meters per second.
    float speed = 10;
    /// The end point, read from `target` before the first frame.
    Vec3 targetPos{0};
    /// Set once arrived.
    bool moveEnd = false;

    /// Start the travel (the value and the hit are ignored).
    void Hurt(float value, RaycastHit hit) override;
    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    bool isDie_ = false;  // shot: travelling or arrived
};

}  // namespace rg::game
