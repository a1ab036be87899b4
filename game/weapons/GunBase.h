#pragma once
// The gun core every weapon is built on: a plain object (not a component) that keeps the
// magazine and the reload, finds the aimed point and shows or hides its model. The typed layer
// GunBaseT<Aim> adds the aim controller and the crosshair; the weapons derive from that.
//
// Reloads run on a LerpTools timer, so they advance by scaled frame time: they slow down and
// stop with the global time scale.
#include <optional>
#include <string_view>

#include "engine/content/ResourcePath.h"
#include "engine/core/Handle.h"
#include "engine/core/Observable.h"
#include "game/core/IReset.h"
#include "game/data/GunItemData.h"
#include "game/effects/LerpTools.h"
#include "game/weapons/GunSource.h"
#include "game/weapons/GunView.h"
#include "game/weapons/IGun.h"

namespace rg::game {

/// Return the name of the sound a shot of `type` makes ("gatling_shot", "rocket_launch",
/// "rifle_shot").
std::string_view FireSoundOf(WeaponType type);

class GunBase : public IGun, public IReset {
  public:
    /// Longest aim ray, in units; with nothing hit the aimed point lies this far ahead.
    static constexpr float kAimDistance = 1000.0f;
    /// The final bullet's template.
    static constexpr const char* kLastBulletPath = "Bullet/BulletLast";

    GunBase() = default;
    ~GunBase() override;
    GunBase(const GunBase&) = delete;
    GunBase& operator=(const GunBase&) = delete;

    /// This weapon's tuning.
    GunItemData gunItemData;
    /// This weapon's entry of the player data (level, upgrade event).
    GunSource gunInfo;
    /// The bullet template the weapon fires.
    ResourcePath bulletTemplate;
    /// Rounds left in the magazine (may run negative for a weapon that never reloads).
    Observable<int> currentBulletCount;
    /// Seconds left of the running reload; 0 when none.
    Observable<float> reloadRemainTime;
    /// The gun model, empty until first selected.
    Ref<GunView> view;
    /// The running reload timer, or empty.
    Ref<LerpTools> lerpTools;

    /// Damage of one bullet at the current level.
    virtual float damage() const { return damage_; }
    virtual void SetDamage(float value) { damage_ = value; }
    /// Magazine size at the current level.
    virtual int bulletCount() const { return bulletCount_; }
    virtual void SetBulletCount(int value) { bulletCount_ = value; }
    /// Reload duration, seconds.
    virtual float reloadTime() const { return reloadTime_; }
    virtual void SetReloadTime(float value) { reloadTime_ = value; }
    /// Launch force given to a unit this weapon kills with a body hit.
    virtual float dieForce() const { return dieForce_; }
    virtual void SetDieForce(float value) { dieForce_ = value; }
    /// Whether a reload is running.
    virtual bool isOnReload() const { return isOnReload_; }
    virtual void SetIsOnReload(bool value) { isOnReload_ = value; }

    /// Return the weapon, fixed by each concrete gun.
    virtual WeaponType Type() const = 0;
    /// Read the tuning from the player data.
    virtual void Init() = 0;
    /// Refill the magazine and cancel a running reload (the fire gate is not touched).
    void Reset() override = 0;
    /// Fire the slow-motion final shot of the level.
    virtual void FireSlowBullet() = 0;
    /// Load the model and the crosshair.
    virtual void LoadView() = 0;

    /// Start the reload timer and close the fire gate for Load (whether or not this gun is in
    /// hand).
    void Reload() override;
    /// Refill the magazine; open the gate's Load reason if this gun is in hand.
    virtual void OnReloadComplete();
    /// The shared tail of every shot: a light haptic pulse, one round off, reload when empty.
    void Fire(std::optional<Vec3> targetPos) override;
    /// Return the aimed point: the first thing on the hurt mask along the main camera's forward
    /// within kAimDistance, else the point that far ahead. Always has a value.
    std::optional<Vec3> FirePoint() const;

    virtual void OnStartHold() {}
    virtual void OnHold() {}
    virtual void CancelHold() {}
    virtual void CancelHoldImmediately() {}
    /// A bullet of this gun hit something damageable.
    virtual void OnHit() {}
    /// Let go of what LoadView made.
    virtual void Dispose() {}
    /// Put the model away; a partly used magazine starts reloading in the background.
    virtual void Hide();
    /// Take the model out; a partly used magazine abandons its background reload.
    virtual void Show();

    /// Read damage and magazine size again from the player data (the magazine is not refilled).
    virtual void OnUpgradeGun();

  protected:
    /// Stop the reload timer if one runs.
    void StopReloadTimer();
    /// Return the player data's entry for `type`; throws when there is none.
    static GunSource LookUpSource(WeaponType type);
    /// Read damage and magazine size at the current level from gunInfo.
    void ReadLevelTuning();
    /// Create the model "Weapon/" + name under the Player object; throws when it has no GunView.
    GunView& LoadModel();
    /// Show the model and fire the final bullet "Bullet/BulletLast" at the aimed point, with the
    /// time scale frozen and then ramped along the final-shot curve over 4 s of real time.
    void FireSlowBulletFromMuzzle();
    /// The per-frame event the frame step is subscribed to, or null (set on first subscription).
    Multicast<>* FrameEvent();

  private:
    void OnLoadTimeUpdate(float currentTimer, float deltaTime);

    Multicast<>* frameEvent_ = nullptr;
    float damage_ = 0;
    int bulletCount_ = 0;
    float reloadTime_ = 0;
    float dieForce_ = 0;
    bool isOnReload_ = false;
};

}  // namespace rg::game
