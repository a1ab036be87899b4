#pragma once
// The rocket: it sweeps a sphere of radius 0.5 instead of a ray, and where it strikes it deals
// the full damage of the gun in hand to every living unit closer than 5 units and to every
// damageable prop (layer 18) within 5 units, shakes the camera and vibrates the device. There is
// no falloff with distance and no push of its own.
#include "game/weapons/BulletBase.h"

namespace rg::game {

class RPGBullet : public BulletBase {
    RG_COMPONENT(RPGBullet)

  public:
    /// Radius of the swept sphere, units.
    static constexpr float kSweepRadius = 0.5f;
    /// Reach of the blast, units (units strictly closer, props touching the sphere).
    static constexpr float kBlastRadius = 5;
    /// Strength of the camera shake a strike gives, degrees.
    static constexpr float kShakeStrength = 0.3f;

    RaycastHit Judge(float length) override;
    RaycastHit Judge() override;
    /// The blast at the hit point; nothing when the hit has no collider.
    void OnHit(const RaycastHit& hit) override;
    /// Damage every living unit of the registry closer than the blast radius; return whether
    /// there was any.
    bool HitAI(const RaycastHit& hit);
    /// Damage every living prop with a collider on layer 18 within the blast radius; return
    /// whether the query found any collider at all, dead or alive.
    bool HitGoods(const RaycastHit& hit);

  private:
    RaycastHit SweepSphere(const Vec3& direction, float length);
};

}  // namespace rg::game
