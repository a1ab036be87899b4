#pragma once
// What the two explosive props share: the level-scaled blast damage, the reach queries against
// the unit registry and the damageable props, the effect, the camera shake and the gun's hit
// feedback. Chains are plain depth-first calls: a prop found by HitGoods explodes inside the
// first blast, and each prop's isDie is set before it deals any damage, so none explodes twice.
#include "engine/content/ResourcePath.h"
#include "engine/math/Types.h"

namespace rg {
class Engine;
class GameObject;
}  // namespace rg

namespace rg::game::ExplosionBlast {

/// Radius of the sphere that finds damageable props (layer 18), meters.
inline constexpr float kGoodsRadius = 5;
/// Strength of the camera shake a hit on a prop gives.
inline constexpr float kShakeStrength = 0.3f;

/// Return the damage of a blast of base `damage` on the current level (the base without a battle).
int Damage(int damage);
/// Hurt every live unit of the registry strictly closer than `reach` to `at` by the blast damage
/// (all are collected before the first is hurt); return whether there was any.
bool HitAI(const Vec3& at, float reach, int damage);
/// Hurt every live prop whose collider on layer 18 overlaps the sphere of kGoodsRadius around
/// `at`; return whether the query found any collider at all, dead props included.
bool HitGoods(Engine& engine, const Vec3& at, int damage);
/// Make the effect `effect` at `at`, its local scale times `scale`; null when there is none.
GameObject* SpawnEffect(Engine& engine, const ResourcePath& effect, const Vec3& at,
                        float scale = 1);
/// Shake the player's camera (with its medium haptic pulse) through the units' links, when there
/// is a player.
void ShakeCamera(float strength);
/// Play the blast's sound at `at` ("explosion", loudness times `volume`; a few at most at once).
void PlaySound(const Vec3& at, float volume);
/// Show the gun in hand's hit feedback (its crosshair hit marks) through the units' links, when
/// there is one.
void GunHitFeedback();

}  // namespace rg::game::ExplosionBlast
