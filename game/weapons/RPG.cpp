/*
 * Counts hold time frame by frame and turns a long enough hold into one rocket on release. OnHold
 * adds up `timer`; CancelHold tests it, fires and clears it for the next hold.
 */
#include "game/weapons/RPG.h"

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "game/weapons/BulletLaunch.h"

namespace rg::game {

void RPG::OnHold() {
    isOnHold = true;
    timer += static_cast<float>(Engine::Current().time().deltaTime);
}

void RPG::CancelHold() {
    GunBaseT::CancelHold();
    if (timer > kLeastHold) {
        Fire(FirePoint());
    }
    timer = 0;
    isOnHold = false;
}

void RPG::Fire(std::optional<Vec3> targetPos) {
    GunView* model = view.get();
    if (!model) {
        return;
    }
    const Transform& muzzle = model->muzzle();
    const Vec3 from = muzzle.position();
    Vec3 direction = muzzle.forward();
    // A target exactly at the muzzle gives a zero vector that cannot be normalized, so the
    // muzzle's forward is kept.
    if (targetPos && glm::length(*targetPos - from) > 0) {
        direction = glm::normalize(*targetPos - from);
    }
    SpawnBullet(bulletTemplate.path, from, direction, kMuzzleSpeed);
    aim->OnFire();
    Haptics::Of(Engine::Current()).Vibrate();
    GunBase::Fire(targetPos);
}

}  // namespace rg::game
