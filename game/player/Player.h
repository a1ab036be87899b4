#pragma once
// The root of the player rig ("Player/Player"): health and the shared access point through which
// guns, bullets and aims reach the rig's view, fire control, weapons and camera shake.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/IReset.h"
#include "game/weapons/IGunRig.h"

namespace rg::game {

class PlayerViewMove;
class PlayerFire;
class PlayerWeapon;
class CameraShake;

class Player : public Component, public IReset, public IGunRig {
    RG_COMPONENT(Player)

  public:
    /// Full health.
    static constexpr int MaxHp = 10;

    /// Return the live rig (the most recently created), or null.
    static Player* Instance() { return instance_.get(); }

    /// The rig's view control.
    Ref<PlayerViewMove> playerViewMove;
    /// The rig's fire control.
    Ref<PlayerFire> playerFire;
    /// The rig's gun set.
    Ref<PlayerWeapon> playerWeapon;
    /// The rig's camera shake.
    Ref<CameraShake> cameraShake;
    /// Current health.
    int hp = MaxHp;
    /// True once health fell below zero.
    bool isDie = false;

    /// Set health back to full.
    void ResetHp() { hp = MaxHp; }
    /// Add `value` to health (negative is damage). Damage flashes the HUD; health below zero
    /// kills once and starts the loss sequence; a dead player ignores every change. Exactly 0
    /// still lives, and there is no cap at MaxHp.
    void ChangeHp(int value);
    /// Reset the guns and revive; health is left to ResetHp.
    void Reset() override;

    // The rig as its guns see it.
    Transform& gunHolder() override { return transform(); }
    GunBase* gunInHand() const override;
    void SetReloadLimit(bool on) override;
    void ShakeCamera(float strength) override;
    IViewKick* viewKick() const override;

  protected:
    void OnCreate() override;

  private:
    inline static Ref<Player> instance_;
};

}  // namespace rg::game
