#pragma once
// The damaging bullet (the Gatling's and the rifle's): a hit on a unit's hit collider or a
// damageable prop deals the damage of the gun in hand at that moment and flashes its hit marks.
#include "game/weapons/BulletBase.h"

namespace rg::game {

class JiaTeLinBullet : public BulletBase {
    RG_COMPONENT(JiaTeLinBullet)

  public:
    void OnHit(const RaycastHit& hit) override;
};

}  // namespace rg::game
