#pragma once
// Shakes of the player's view: a rotation shake of this object (below the one the view drag
// turns) with a haptic pulse when blasts strike, and a short full-screen jitter for kill tips.
// Both are smaller with reduced flashing (Comfort).
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenHandle.h"
#include "game/effects/CameraEffect.h"

namespace rg::game {

class CameraShake : public Component {
    RG_COMPONENT(CameraShake)

  public:
    /// Seconds a rotation shake lasts.
    static constexpr double kShakeSeconds = 1;
    /// Seconds a screen jitter lasts.
    static constexpr double kJitterSeconds = 0.1;
    /// Largest jitter offset, fractions of the screen.
    static constexpr float kJitterStrength = 0.03f;

    /// The running rotation shake.
    TweenRef tweener;
    /// The running screen jitter.
    TweenRef effectTweener;
    /// The jitter material whose offsets are set.
    std::shared_ptr<Material> material;
    /// Name of the jitter material (resolved when created).
    std::string materialName = "ScreenJitter";
    /// The pass on the rendering camera, enabled only during a jitter.
    Ref<CameraEffect> cameraEffect;

    /// A medium haptic pulse and a 1 s shake of this object's local rotation by up to
    /// `strength` degrees on every axis; a running shake restarts.
    void Shake(float strength);
    /// A 0.1 s jitter of the screen image; a running jitter restarts.
    void EffectShake();

  protected:
    void OnCreate() override;

  private:
    Vec3 from_{0, 0, 0};
};

}  // namespace rg::game
