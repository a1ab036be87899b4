/*
 * Implements a gun that must spin up before it shoots. Holding raises the spin each frame and
 * makes timed fire attempts, each adding more spin; a bullet leaves only when an attempt pushes
 * the spin past its top. The frame step then caps it again, and releasing the hold lets it run
 * down to zero.
 */
#include "game/weapons/JiaTeLin.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "game/scene/GameSounds.h"
#include "game/weapons/BulletLaunch.h"
#include "game/weapons/JiaTeLinView.h"

namespace rg::game {

void JiaTeLin::OnFrameStep() {
    GunBaseT::OnFrameStep();
    // Turning before and after the speed change moves the barrel by the old plus the new speed,
    // times the frame time.
    RotateQiangGuan();
    if (isOnHold) {
        rotateSpeed = std::min(rotateSpeed + kSpinPerFrame, kTopSpin);
    } else {
        rotateSpeed = std::max(rotateSpeed - kSpinPerFrame, 0.0f);
    }
    RotateQiangGuan();
}

void JiaTeLin::RotateQiangGuan() {
    auto* model = dynamic_cast<JiaTeLinView*>(view.get());
    GameObject* barrel = model ? model->QiangGuan.get() : nullptr;
    if (!barrel) {
        return;
    }
    const auto dt = static_cast<float>(Engine::Current().time().deltaTime);
    Transform& t = barrel->transform();
    const Quat turn = glm::angleAxis(glm::radians(rotateSpeed * dt), Vec3(1, 0, 0));
    t.SetLocalRotation(t.localRotation() * turn);
}

void JiaTeLin::OnHold() {
    // The flag stays set until CancelHold, so the sound plays at most once per hold.
    if (!isOnHold && rotateSpeed < kTopSpin * 0.5f) {
        PlaySound("gatling_spin");  // the barrels wind up from (nearly) still
    }
    isOnHold = true;
    timer += static_cast<float>(Engine::Current().time().deltaTime);
    if (timer > kAttemptInterval) {
        Fire(FirePoint());
        timer = 0;
    }
}

void JiaTeLin::Fire(std::optional<Vec3> targetPos) {
    rotateSpeed += kSpinPerAttempt;
    // At exactly top spin, where the frame step caps it, the attempt's own gain is what carries it
    // over. Attempts that stop here cost no round.
    if (rotateSpeed <= kTopSpin) {
        return;  // the attempt only helps the spin-up
    }
    GunView* model = view.get();
    if (!model) {
        return;
    }
    Engine& engine = Engine::Current();
    const Transform& muzzle = model->muzzle();
    const Vec3 from = muzzle.position();
    Vec3 direction = muzzle.forward();
    // A target at the muzzle has no direction to normalize, so the shot goes straight forward
    // without jitter.
    if (targetPos && glm::length(*targetPos - from) > 0) {
        Random& random = engine.random();
        direction = glm::normalize(*targetPos - from);
        for (int axis = 0; axis < 3; ++axis) {
            direction[axis] += random.Range(-kJitter, kJitter);
        }
    }
    // The bullet faces the jittered direction and moves at that direction times the muzzle
    // speed as it stands, so a jittered shot is a hair faster or slower than 200.
    SpawnBullet(bulletTemplate.path, from, glm::normalize(direction),
                glm::length(direction) * kMuzzleSpeed);
    aim->OnFire();
    RotateQiangGuan();
    // The shared tail comes after the spawn, so a round is spent only on a real bullet.
    GunBase::Fire(targetPos);
    Haptics::Of(engine).Vibrate();
}

void JiaTeLin::Reset() {
    GunBaseT::Reset();
    aim->Reset();
}

void JiaTeLin::CancelHold() {
    GunBaseT::CancelHold();
    isOnHold = false;
}

}  // namespace rg::game
