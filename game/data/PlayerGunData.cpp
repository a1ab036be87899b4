/*
 * Turns the weapon-data asset into one GunInfo per weapon, all saving through the same store.
 */
#include "game/data/PlayerGunData.h"

#include "game/data/GunData.h"

namespace rg::game {

void PlayerGunData::Init(const std::filesystem::path& contentRoot,
                         std::shared_ptr<ISaveStore> store) {
    GunData data = GunData::Load(contentRoot);
    // Cleared only after the load, so a load that throws leaves the earlier weapons in place.
    gunDataDic.clear();
    for (auto& [type, item] : data.gunDataDic) {
        gunDataDic.emplace(type, std::make_unique<GunInfo>(type, std::move(item), store));
    }
}

GunInfo* PlayerGunData::Find(WeaponType type) const {
    auto it = gunDataDic.find(type);
    return it == gunDataDic.end() ? nullptr : it->second.get();
}

}  // namespace rg::game
