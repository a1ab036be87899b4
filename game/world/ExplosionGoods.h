#pragma once
// The small explosive prop. Any hit sets it off (once): it hurts every live unit of the registry
// closer than 5, every damageable prop within 5 (setting off other explosives in the same
// frame) and, when it stands closer than 5 to the defended target, the player. A rusher carries
// one among his children and his tree sets it off.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/Component.h"
#include "game/contracts/IExplore.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

class ExplosionGoods : public Component, public IHurtObject, public IExplore {
    RG_COMPONENT(ExplosionGoods)
  public:
    /// Reach to the units of the registry (strictly closer), meters.
    static constexpr float kUnitReach = 5;
    /// Reach to the defended target (strictly closer), meters.
    static constexpr float kLimitReach = 5;
    /// Loudness of its blast, of the explosion sound's own.
    static constexpr float kSoundVolume = 0.8f;

    /// Base damage of the blast; it grows with the level number.
    int damage = 10;
    /// The explosion effect.
    ResourcePath ExploreObj;

    /// Set the prop off (the value and the hit are ignored) and shake the camera.
    void Hurt(float value, RaycastHit hit) override;
    /// The blast; nothing once it has gone off.
    void Explore() override;

    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  private:
    void HitLimit();
    bool HitAI();
    bool HitGoods();

    bool isDie_ = false;
};

}  // namespace rg::game
