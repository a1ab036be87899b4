#pragma once
// Every key the game keeps in the save store.
#include <string>

#include "game/contracts/WeaponType.h"

namespace rg::game::SaveKeys {

/// The coin balance (int).
inline constexpr const char* kCoinCount = "coin_count";
/// The level to continue from (int, a level id).
inline constexpr const char* kLevelProgress = "LevelProgress";

/// Return the key of a weapon's record: "Weapon_" + its name.
inline std::string WeaponKey(WeaponType type) {
    return "Weapon_" + std::string(WeaponTypeName(type));
}

}  // namespace rg::game::SaveKeys
