#pragma once
#include <optional>

#include "engine/content/JsonDocument.h"
#include "game/contracts/WeaponType.h"

namespace rg::game {

/// The saved record of one weapon: {"level": int, "isOwn": bool}.
struct PlayerWeaponSaveData {
    /// The highest upgrade level; the upgrade price and the magazine sums stay far inside int.
    static constexpr int kMaxLevel = 9'999;

    int level = 1;       ///< upgrade level, 1..kMaxLevel
    bool isOwn = false;  ///< ownership; the three weapons are owned from the start

    /// Return the record a weapon starts with: level 1, owned.
    static PlayerWeaponSaveData ForNew(WeaponType type);
    /// Return the record as it is saved.
    Json ToJson() const;
    /// Read a saved record; nothing when it is not an object with an integer "level" in
    /// 1..kMaxLevel (and, if present, a boolean "isOwn").
    static std::optional<PlayerWeaponSaveData> FromJson(const Json& json);
};

}  // namespace rg::game
