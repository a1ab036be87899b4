#pragma once
// A fist trap: sprung once, it knocks out every unit whose own object's collider on the "AI"
// layer lies in the sweep of a sphere of radius 5 along the trap's up vector, and its fist's
// animation starts 6 rendered frames later. Its trigger (TrapFistTrigger) springs it when shot.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"

namespace rg {
class AnimationController;
}  // namespace rg

namespace rg::game {

class TrapFist : public Component {
    RG_COMPONENT(TrapFist)
  public:
    /// Radius of the swept sphere, meters.
    static constexpr float kSweepRadius = 5;
    /// Length of the sweep along the trap's up vector, meters: beyond the size of any level.
    static constexpr float kSweepLength = 500;
    /// Rendered frames from the knock-out to the start of the fist's animation.
    static constexpr int kAnimationDelayFrames = 6;

    /// Already sprung.
    bool isDie = false;
    /// The fist's animation controller (disabled at first).
    Ref<AnimationController> animator;

    /// Spring the trap unless it is sprung already (an entry for wiring in the level).
    void OnTrigger();
    /// Knock out the units in front, and start the fist's animation a few frames later.
    void Explore();

  protected:
    void OnDestroy() override { animationTimer_.Dispose(); }

  private:
    /// Kill every unit in the sweep with HurtType::Fist; return whether there was any.
    bool HitAI();

    Subscription animationTimer_;
};

}  // namespace rg::game
