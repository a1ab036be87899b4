/*
 * Turns a held crosshair into automatic shots. Each OnHold frame feeds one timer for the hold and,
 * once that has run long enough, another for the rest on a target; Fire is called when both are
 * past their limits. Fire sends the bullet, lets the aim play its recoil and ends in the base
 * class.
 */
#include "game/weapons/BuQiang.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/contracts/IHurtObject.h"
#include "game/core/Config.h"
#include "game/weapons/BulletLaunch.h"

namespace rg::game {

void BuQiang::OnHold() {
    Engine& engine = Engine::Current();
    const auto dt = static_cast<float>(engine.time().deltaTime);
    isOnHold = true;
    timer += dt;
    if (timer <= kHoldBeforeAim) {
        return;
    }
    const Camera* camera = Camera::Main();
    if (!camera) {
        return;
    }
    const RaycastHit hit = PhysicsWorld::Of(engine).Raycast(
        camera->transform().position(), camera->transform().forward(), kAimDistance,
        QueryFilter{.layerMask = Config::TargetMask});
    Transform* hitTransform = hit.transform();
    if (!hitTransform) {
        return;
    }
    const ObjectRef hitObject(&hitTransform->gameObject());
    // Moving to another object restarts the rest time. A ray that hits nothing returns earlier and
    // leaves both the target and its timer unchanged.
    if (!target || !(target == hitObject)) {
        aimTimer = 0;
    }
    target = hitObject;
    aimTimer += dt;
    if (aimTimer <= kRestOnTarget) {
        return;
    }
    auto* contract = hitTransform->gameObject().GetComponentInParent<IHurtObject>();
    if (!contract || contract->isDie()) {
        return;
    }
    Fire(FirePoint());
    // Both timers start over, so shots in one unbroken hold are at least about 0.7 s apart: 0.5 s
    // of hold, then 0.2 s on the target.
    timer = 0;
    aimTimer = 0;
}

void BuQiang::Fire(std::optional<Vec3> targetPos) {
    GunView* model = view.get();
    if (!model) {
        return;
    }
    const Transform& muzzle = model->muzzle();
    const Vec3 from = muzzle.position();
    Vec3 direction = muzzle.forward();
    // A target point exactly at the muzzle has no direction to normalize, so the muzzle's own
    // forward is kept.
    if (targetPos && glm::length(*targetPos - from) > 0) {
        direction = glm::normalize(*targetPos - from);
    }
    SpawnBullet(bulletTemplate.path, from, direction, kMuzzleSpeed);
    aim->OnFire();
    GunBase::Fire(targetPos);
}

void BuQiang::CancelHold() {
    GunBaseT::CancelHold();
    isOnHold = false;
}

}  // namespace rg::game
