#pragma once
// The tuning records of the weapon-data asset "GunData".
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/content/ResourcePath.h"
#include "game/contracts/WeaponType.h"

namespace rg::game {

/// One upgrade step; steps are cycled by weapon level.
struct GunUpgradeData {
    UpgradeType upgradeType = UpgradeType::BulletCount;
    float power = 0;      ///< added to the damage factor
    int bulletCount = 0;  ///< added to the magazine size
};

/// The tuning of one weapon.
struct GunItemData {
    int bulletCount = 0;          ///< base magazine size; negative hides the count on the HUD
    ResourcePath bulletTemplate;  ///< template of the bullet the weapon fires
    float reloadTime = 0;         ///< seconds; 0 or less shows no reload timer
    float damage = 0;             ///< base damage of one bullet
    float dieForce = 0;           ///< launch force given to a unit killed by a body hit
    std::vector<GunUpgradeData> gunUpgradeDatas;  ///< at least one step
    /// The weapon's aim controller as written in the asset: {"type": ..., "fields": {...}}; the
    /// gun core builds the aim of that kind from it.
    Json aimBase = Json::object();
};

}  // namespace rg::game
