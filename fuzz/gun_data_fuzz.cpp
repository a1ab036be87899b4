// The weapon data: entries, upgrade steps and aims, then every level's magazine, damage and
// price as the game computes them.
#include <memory>
#include <stdexcept>

#include "engine/content/JsonDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/GunData.h"
#include "game/data/GunInfo.h"
#include "game/data/SaveStore.h"
#include "game/weapons/AimBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    using namespace rg::game;
    try {
        const rg::JsonDocument doc = rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "GunData");
        const GunData gunData = GunData::FromDocument(doc);
        auto store = std::make_shared<MemorySaveStore>();
        for (const auto& [type, item] : gunData.gunDataDic) {
            try {
                (void)AimBase::Create(item.aimBase);
            } catch (const std::exception&) {
                // An aim the data describes wrongly is refused by name; the check reports it.
            }
            GunInfo gun(type, item, store);
            for (int level : {1, 2, 7, 100, PlayerWeaponSaveData::kMaxLevel}) {
                gun.playerWeaponSaveData.level = level;
                (void)gun.GetBulletCount();
                (void)gun.GetBulletPower();
                (void)gun.GetPrice();
            }
        }
    } catch (const rg::ContentError&) {
    }
    return 0;
}
