/*
 * Runs the magazine cycle of a gun: Fire takes a round off and calls Reload when none is left, a
 * LerpTools timer reports its progress to OnLoadTimeUpdate, and OnReloadComplete refills the
 * magazine. Hide and Show start and abandon that same timer when guns are swapped. The player's
 * rig and weapon data are reached through RigLinks rather than held as members.
 * FireSlowBulletFromMuzzle stands apart from the cycle: it drives the battle's time scale and
 * spawns its own bullet without using a round.
 */
#include "game/weapons/GunBase.h"

#include <stdexcept>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/core/Config.h"
#include "game/scene/GameSounds.h"
#include "game/weapons/BulletLaunch.h"
#include "game/weapons/CombatFeedback.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {
namespace {

constexpr const char* kLastBulletPath = "Bullet/BulletLast";
constexpr float kLastBulletSpeed = 50.0f;        // units per second
constexpr float kLastBulletTopTimeScale = 0.3f;  // the ramp's end
constexpr double kLastBulletRampSeconds = 4.0;   // real time

IGunRig* Rig() {
    return RigLinks::RigOf(Engine::Current());
}

Resources& ResourcesOf(Engine& engine) {
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        throw std::runtime_error("no resource service to load the gun's templates from");
    }
    return *resources;
}

// The battle flow scales the physics step with the time scale; without it (a rig outside a
// level) only the global scale moves.
void SetBattleTimeScale(Engine& engine, float scale) {
    const RigLinks* links = RigLinks::Of(engine);
    if (links && links->setTimeScale) {
        links->setTimeScale(scale);
    } else {
        engine.SetTimeScale(scale);
    }
}

}  // namespace

std::string_view FireSoundOf(WeaponType type) {
    switch (type) {
        case WeaponType::JiaTeLin:
            return "gatling_shot";
        case WeaponType::RPG:
            return "rocket_launch";
        case WeaponType::BuQiang:
            return "rifle_shot";
    }
    return {};
}

// The timer's callback and the upgrade event are both bound to this gun, so both must be detached
// before it goes. The subscription was added with a GunBase pointer, which is what this Remove
// passes.
GunBase::~GunBase() {
    StopReloadTimer();
    if (gunInfo.onUpgradeGun) {
        gunInfo.onUpgradeGun->Remove(this, &GunBase::OnUpgradeGun);
    }
}

GunSource GunBase::LookUpSource(WeaponType type) {
    const RigLinks* links = RigLinks::Of(Engine::Current());
    if (!links || !links->gunSource) {
        throw std::runtime_error("no player weapon data to build the " +
                                 std::string(WeaponTypeName(type)) + " from");
    }
    GunSource source = links->gunSource(type);
    // Both callables are checked here because ReadLevelTuning calls them without a test of its
    // own.
    if (!source.bulletPower || !source.bulletCount) {
        throw std::runtime_error("the player weapon data has no entry for " +
                                 std::string(WeaponTypeName(type)));
    }
    return source;
}

void GunBase::ReadLevelTuning() {
    SetDamage(gunInfo.bulletPower());
    SetBulletCount(gunInfo.bulletCount());
}

void GunBase::OnUpgradeGun() {
    ReadLevelTuning();
}

void GunBase::Reload() {
    SetIsOnReload(true);
    // A second timer would complete the reload twice.
    StopReloadTimer();
    lerpTools = Ref<LerpTools>(&LerpTools::Spawn(
        reloadTime(), [this](float elapsed, float dt) { OnLoadTimeUpdate(elapsed, dt); }));
    if (IGunRig* rig = Rig()) {
        rig->SetReloadLimit(true);
    }
}

void GunBase::OnLoadTimeUpdate(float currentTimer, float /*deltaTime*/) {
    // With a 2 s reload, 0.5 s elapsed leaves 1.5 s. A long frame may step past the end and give a
    // negative rest, so completion tests for zero or below; a reload time of 0 completes on the
    // first tick.
    const float remain = reloadTime() - currentTimer;
    reloadRemainTime.Set(remain);
    if (remain <= 0) {
        OnReloadComplete();
    }
}

void GunBase::OnReloadComplete() {
    SetIsOnReload(false);
    currentBulletCount.Set(bulletCount());
    IGunRig* rig = Rig();
    // The Load limit belongs to the rig, not to one gun. A gun finishing in the background must
    // not lift it while the gun in hand may still be reloading.
    if (rig && rig->gunInHand() == this) {
        PlaySound("reload_end");  // a gun reloading out of sight stays quiet
        rig->SetReloadLimit(false);
    }
}

void GunBase::Fire(std::optional<Vec3> /*targetPos*/) {
    Haptics::Of(Engine::Current()).LightImpact();
    PlaySound(FireSoundOf(Type()));
    if (GunView* model = view.get()) {
        ShowMuzzleFlash(Type(), model->muzzle());
    }
    currentBulletCount.Set(currentBulletCount.value() - 1);
    // With one round left the count drops to 0 and the reload starts within the same shot. A count
    // already below zero takes this branch on every shot.
    if (currentBulletCount.value() <= 0) {
        if (reloadTime() > 0) {
            PlaySound("reload_start");  // the rifle's endless magazine never reloads
        }
        Reload();
    }
}

std::optional<Vec3> GunBase::FirePoint() const {
    Engine& engine = Engine::Current();
    const Camera* camera = Camera::Main();
    if (!camera) {
        throw std::runtime_error("no main camera to aim with");
    }
    // The ray starts at the camera, not the muzzle, so the point lies on the player's line of
    // sight. A shot from the muzzle must work out its own direction to that point, as
    // FireSlowBulletFromMuzzle does.
    const Vec3 origin = camera->transform().position();
    const Vec3 forward = camera->transform().forward();
    const RaycastHit hit = PhysicsWorld::Of(engine).Raycast(
        origin, forward, kAimDistance, QueryFilter{.layerMask = Config::HurtMask});
    if (hit) {
        return hit.point;
    }
    return origin + forward * kAimDistance;
}

void GunBase::Hide() {
    if (GunView* model = view.get()) {
        model->gameObject().SetActive(false);
    }
    // A reload already under way is left alone, because Reload would replace its timer and lose
    // the time already served.
    if (!isOnReload() && currentBulletCount.value() < bulletCount()) {
        Reload();
    }
}

void GunBase::Show() {
    if (GunView* model = view.get()) {
        model->gameObject().SetActive(true);
    }
    const int count = currentBulletCount.value();
    // With a magazine of 30, a count of 12 drops the reload and keeps the 12 rounds. A count of 0
    // leaves the reload running, as there is nothing to shoot yet, and a full magazine has nothing
    // to abandon.
    if (count >= 1 && count < bulletCount()) {
        StopReloadTimer();
        SetIsOnReload(false);
        reloadRemainTime.Set(0);
    }
}

void GunBase::StopReloadTimer() {
    LerpTools::Dispose(lerpTools);
}

Multicast<>* GunBase::FrameEvent() {
    // Once found, the pointer is kept, so a later unsubscribe reaches the same event the step was
    // added to. While it is null, each call looks again.
    if (!frameEvent_) {
        if (const RigLinks* links = RigLinks::Of(Engine::Current())) {
            frameEvent_ = links->gameUpdate;
        }
    }
    return frameEvent_;
}

GunView& GunBase::LoadModel() {
    Engine& engine = Engine::Current();
    IGunRig* rig = Rig();
    if (!rig) {
        throw std::runtime_error("no player rig to hold the gun");
    }
    const std::string path = "Weapon/" + std::string(WeaponTypeName(Type()));
    GameObject& model = Instantiate(*ResourcesOf(engine).LoadTemplate(path), &rig->gunHolder());
    auto* gunView = model.GetComponentInChildren<GunView>(true);
    if (!gunView) {
        // The model already hangs under the rig's gun holder, so it is removed before the throw;
        // otherwise a failed load would leave it there.
        engine.Destroy(model);
        throw std::runtime_error("the gun model \"" + path + "\" carries no GunView");
    }
    return *gunView;
}

void GunBase::FireSlowBulletFromMuzzle() {
    Engine& engine = Engine::Current();
    GunView* model = view.get();
    if (!model) {
        throw std::runtime_error("the final shot needs the gun's model");
    }
    model->gameObject().SetActive(true);
    // FirePoint returns a value on both of its paths, so the result is dereferenced without a
    // test.
    const Vec3 point = *FirePoint();

    SetBattleTimeScale(engine, 0);
    const Curve& curve = Config::Instance().lastBulletTimeScaleCurve;
    // Real time, so the ramp runs while game time stands still. A start scene without the curve
    // would leave the scale at 0 for good and the level would never end: ramp linearly instead.
    Tween ramp = Tween::Value(engine, 0.0f, kLastBulletTopTimeScale, kLastBulletRampSeconds,
                              [&engine](float scale) { SetBattleTimeScale(engine, scale); })
                     .SetClock(TimeKind::Real);
    // With the linear ease the scale is 0.15 after 2 s of real time and reaches 0.3 at 4 s.
    if (curve.empty()) {
        ramp.SetEase(Ease::Linear);
    } else {
        ramp.SetEase(curve);
    }

    const Transform& muzzle = model->muzzle();
    const Vec3 from = muzzle.position();
    const Vec3 toPoint = point - from;
    // If the aimed point coincides with the muzzle there is no direction to normalize, so the
    // muzzle's forward is used.
    const Vec3 direction = glm::length(toPoint) > 0 ? glm::normalize(toPoint) : muzzle.forward();
    // The speed counts in game time: at a time scale of 0.3 the bullet covers 50 * 0.3 = 15 units
    // per real second.
    SpawnBullet(kLastBulletPath, from, direction, kLastBulletSpeed);
}

}  // namespace rg::game
