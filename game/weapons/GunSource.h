#pragma once
// The weapon data one gun is built from: the tuning record and the player's level of it.
#include <functional>

#include "engine/core/Multicast.h"
#include "game/data/GunItemData.h"

namespace rg::game {

/// One weapon's entry of the player data, as a gun reads it.
struct GunSource {
    /// The tuning record of the weapon.
    GunItemData gunItemData;
    /// Return the damage of one bullet at the current level.
    std::function<float()> bulletPower;
    /// Return the magazine size at the current level.
    std::function<int()> bulletCount;
    /// Raised after each upgrade of the weapon (outlives the gun).
    Multicast<>* onUpgradeGun = nullptr;
};

}  // namespace rg::game
