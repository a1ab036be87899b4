#pragma once
// The big explosive barrel. Its first hit marks it spent and blows it up: it hurts every live
// unit of the registry closer than 8 and every damageable prop within 5 (setting off other
// explosives in the same frame); it never reaches the defended target. Its blast shows 1.6
// times larger than the effect template.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/Component.h"
#include "game/contracts/IExplore.h"
#include "game/contracts/IHurtObject.h"

namespace rg::game {

class ZhaYaoTong : public Component, public IHurtObject, public IExplore {
    RG_COMPONENT(ZhaYaoTong)
  public:
    /// Reach to the units of the registry (strictly closer), meters.
    static constexpr float kUnitReach = 8;
    /// How much larger than its template the blast is shown.
    static constexpr float kEffectScale = 1.6f;

    /// Base damage of the blast; it grows with the level number.
    int damage = 10;
    /// The explosion effect.
    ResourcePath ExploreObj;

    /// The first hit marks the barrel spent, blows it up and shakes the camera; later hits do
    /// nothing.
    void Hurt(float value, RaycastHit hit) override;
    /// The blast. It does not check isDie itself: Hurt does.
    void Explore() override;

    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    Transform& view() override { return transform(); }

  private:
    bool HitAI();
    bool HitGoods();

    bool isDie_ = false;
};

}  // namespace rg::game
