#pragma once
// The target that springs a fist trap: its first hit starts its own animation, springs the trap
// (once) and hides the trigger, so a second shot finds nothing there.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/contracts/IHurtObject.h"

namespace rg {
class AnimationController;
}  // namespace rg

namespace rg::game {

class TrapFist;

class TrapFistTrigger : public Component, public IHurtObject {
    RG_COMPONENT(TrapFistTrigger)
  public:
    /// The trap this trigger springs.
    Ref<TrapFist> parent;
    /// The trigger's own animation controller (disabled at first).
    Ref<AnimationController> animator;

    /// Spring the trap (the value and the hit are ignored) and hide the trigger.
    void Hurt(float value, RaycastHit hit) override;
    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  private:
    bool isDie_ = false;  // never set by the trigger: it hides itself instead
};

}  // namespace rg::game
