#include "game/data/GunInfo.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "game/contracts/SaveKeys.h"

namespace rg::game {

GunInfo::GunInfo(WeaponType type, GunItemData data, std::shared_ptr<ISaveStore> store)
    : weaponType(type), gunItemData(std::move(data)), store_(std::move(store)) {
    LoadData();
}

void GunInfo::LoadData() {
    const std::string key = SaveKeys::WeaponKey(weaponType);
    playerWeaponSaveData = PlayerWeaponSaveData::ForNew(weaponType);
    if (auto saved = store_->Load(key)) {
        if (auto record = PlayerWeaponSaveData::FromJson(*saved)) {
            playerWeaponSaveData = *record;
        } else {
            log::Warn("saved \"{}\" is not a weapon record ({}); using level 1", key,
                      saved->dump());
        }
    }
}

void GunInfo::SaveData() {
    store_->Save(SaveKeys::WeaponKey(weaponType), playerWeaponSaveData.ToJson());
}

int GunInfo::GetBulletCount() const {
    const auto& steps = gunItemData.gunUpgradeDatas;
    const int n = static_cast<int>(steps.size());
    if (n == 0) {
        return gunItemData.bulletCount;  // refused when the asset is read; kept safe here
    }
    const int q = Level() / n;
    const int r = Level() % n;
    // In 64 bits, then held to the int range: a saved level and the step counts are bounded,
    // but their product is not guaranteed to fit.
    long long all = 0;
    for (const auto& s : steps) {
        all += s.bulletCount;
    }
    long long partial = 0;
    for (int i = 0; i < r; ++i) {
        partial += steps[i].bulletCount;
    }
    const long long count = gunItemData.bulletCount + q * all + partial;
    return static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX));
}

float GunInfo::GetBulletPower() const {
    const auto& steps = gunItemData.gunUpgradeDatas;
    const int n = static_cast<int>(steps.size());
    if (n == 0) {
        return gunItemData.damage;
    }
    const int q = Level() / n;
    const int r = Level() % n;
    // Single precision in this order: the whole-cycle sum from step 0, times q, plus the first r
    // steps one by one, plus 1, times the damage. Tuning was balanced against exactly this.
    float all = 0.0f;
    for (const auto& s : steps) {
        all += s.power;
    }
    float factor = all * static_cast<float>(q);
    for (int i = 0; i < r; ++i) {
        factor += steps[i].power;
    }
    factor += 1.0f;
    return factor * gunItemData.damage;
}

int GunInfo::GetPrice() const {
    // Saved levels stop at kMaxLevel; a level set past it by code still gets no wrapped price.
    return static_cast<int>(std::min<long long>(Level() * 100LL + 400, INT_MAX));
}

bool GunInfo::CanUpgrade(int coins) const {
    return Level() < PlayerWeaponSaveData::kMaxLevel && coins >= GetPrice();
}

bool GunInfo::Upgrade(Observable<int>& coins) {
    if (!CanUpgrade(coins.value())) {
        log::Warn("upgrade of {} refused: level {}, price {}, balance {}",
                  WeaponTypeName(weaponType), Level(), GetPrice(), coins.value());
        return false;
    }
    coins.Set(coins.value() - GetPrice());
    playerWeaponSaveData.level += 1;
    SaveData();
    onUpgradeGun();
    return true;
}

}  // namespace rg::game
