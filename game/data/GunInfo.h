#pragma once
#include <memory>

#include "engine/core/Multicast.h"
#include "engine/core/Observable.h"
#include "game/data/GunItemData.h"
#include "game/data/PlayerWeaponSaveData.h"
#include "game/data/SaveStore.h"

namespace rg::game {

/// One weapon of the player: its tuning combined with its saved level into magazine size,
/// damage and upgrade price. Upgrade steps are cycled: step i of the first `level` steps is
/// gunUpgradeDatas[i mod n].
class GunInfo {
  public:
    /// Keep the tuning and load the saved record of `type` from `store`.
    GunInfo(WeaponType type, GunItemData data, std::shared_ptr<ISaveStore> store);

    /// Raised after each upgrade; every gun of this weapon refreshes from it.
    Multicast<> onUpgradeGun;
    const WeaponType weaponType;
    GunItemData gunItemData;
    PlayerWeaponSaveData playerWeaponSaveData;

    /// Read the weapon's record ("Weapon_" + name); absent or broken (with a warning) gives a new
    /// record. Nothing is saved here.
    void LoadData();
    /// Save the weapon's record.
    void SaveData();
    /// Return the upgrade level.
    int Level() const { return playerWeaponSaveData.level; }
    /// Return the magazine size at this level.
    int GetBulletCount() const;
    /// Return the damage of one bullet at this level (single precision, fixed order of sums).
    float GetBulletPower() const;
    /// Return the coins the next upgrade costs: level * 100 + 400.
    int GetPrice() const;
    /// Return whether an upgrade can be bought with `coins`: the balance covers the price and
    /// the level is below PlayerWeaponSaveData::kMaxLevel.
    bool CanUpgrade(int coins) const;
    /// Spend the price from `coins`, raise the level, save the record, raise onUpgradeGun.
    /// Returns false and changes nothing when CanUpgrade(coins) does not hold, so the balance
    /// never goes below zero and the level never past its maximum.
    bool Upgrade(Observable<int>& coins);

  private:
    std::shared_ptr<ISaveStore> store_;
};

}  // namespace rg::game
