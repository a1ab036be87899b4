#pragma once
// The rig's three guns and the weapon change. The guns are plain objects owned here for the life
// of the rig; their models and crosshairs load on first selection.
#include <map>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "game/contracts/WeaponType.h"
#include "game/core/IReset.h"
#include "game/weapons/GunBase.h"

namespace rg::game {

class PlayerWeapon : public Component, public IReset {
    RG_COMPONENT(PlayerWeapon)

  public:
    PlayerWeapon();
    ~PlayerWeapon() override;

    /// Raised after every weapon change.
    Multicast<> OnChangeWeapon;
    /// The three guns, built when the component is created.
    std::map<WeaponType, std::unique_ptr<GunBase>> gunDic;

    /// Throw a std::runtime_error naming what is wrong when the player data cannot build every
    /// gun (a missing entry, an aim of an unknown or wrong kind). Call it before creating the
    /// rig: the guns are built inside the template's creation hooks, which cannot throw.
    static void CheckWeaponData();
    /// Build the rifle, the rocket launcher and the Gatling (in that order) from the player
    /// data. A gun that cannot be built is logged as an error and left out.
    void InitWeapons();
    /// Put the gun in hand away, take `type` out (loading its model on first use), settle the
    /// gate's Load reason for it and raise OnChangeWeapon. The weapon in hand is hidden and shown
    /// again. A weapon the rig has no gun for is logged as an error and changes nothing.
    void ChangeWeapon(WeaponType type);
    /// Reset every gun (full magazine, no reload).
    void Reset() override;

  protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace rg::game
