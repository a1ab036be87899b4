#pragma once
// Shared tuning of the start scene: the four curves set in the scene file and the physics layer
// masks the weapons and the AI query with.
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Curve.h"
#include "game/core/Layers.h"
#include "game/core/MonoSingleton.h"

namespace rg::game {

class Config : public WF::MonoSingleton<Config> {
    RG_COMPONENT(Config)
  public:
    static constexpr const char* kObjectName = "Config";

    /// What a shot or bullet can hit: ground, damageable props, unit hit colliders.
    static constexpr uint32_t HurtMask =
        (1u << Layer::Ground) | (1u << Layer::AIGoods) | (1u << Layer::Hitbox);
    /// What the rifle's target ray sees: unit roots, props, hit colliders.
    static constexpr uint32_t TargetMask =
        (1u << Layer::AI) | (1u << Layer::AIGoods) | (1u << Layer::Hitbox);
    /// What the close-attack sphere query of the units sees: unit roots and the defended target.
    static constexpr uint32_t CloseAttackMask = (1u << Layer::AI) | (1u << Layer::Limit);
    /// The ground alone: every downward floor ray of the game flow uses it.
    static constexpr uint32_t GroundMask = 1u << Layer::Ground;
    /// Longest downward floor ray, in units.
    static constexpr float GroundRayLength = 20.0f;

    /// Slow motion on leaving a fighting node: fraction of the way from scale 1 to 0.1.
    Curve timeScaleCurve;
    /// The final shot's slow-motion ramp: fraction of the way to scale 0.3.
    Curve lastBulletTimeScaleCurve;
    /// Carried in the scene file; nothing reads it.
    Curve hurtCurve;
    /// Progress of the 0.4 s camera fall of the loss sequence.
    Curve playerLoseCurve;
};

static_assert(Config::HurtMask == 1310736u);
static_assert(Config::TargetMask == 1441792u);
static_assert(Config::CloseAttackMask == 655360u);

}  // namespace rg::game
