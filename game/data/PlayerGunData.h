#pragma once
#include <filesystem>
#include <map>
#include <memory>

#include "game/data/GunInfo.h"

namespace rg::game {

/// The player's weapons: one GunInfo per entry of the weapon-data asset.
class PlayerGunData {
  public:
    /// The weapons, in WeaponType order.
    std::map<WeaponType, std::unique_ptr<GunInfo>> gunDataDic;

    /// Load the asset "GunData" under `contentRoot` and wrap each entry in a GunInfo. A broken
    /// asset throws a ContentError naming its position.
    void Init(const std::filesystem::path& contentRoot, std::shared_ptr<ISaveStore> store);
    /// Return the weapon of `type`, or null when the asset has no entry for it.
    GunInfo* Find(WeaponType type) const;
};

}  // namespace rg::game
