/*
 * Converts a weapon's saved record to and from JSON; reading accepts a record whole or not at all,
 * so callers never get a half-filled one.
 */
#include "game/data/PlayerWeaponSaveData.h"

#include "engine/content/JsonNumbers.h"

namespace rg::game {

PlayerWeaponSaveData PlayerWeaponSaveData::ForNew(WeaponType type) {
    PlayerWeaponSaveData d;
    const int v = static_cast<int>(type);
    // Only type values 0 to 2 start out owned.
    d.isOwn = v >= 0 && v <= 2;
    return d;
}

Json PlayerWeaponSaveData::ToJson() const {
    return Json{{"level", level}, {"isOwn", isOwn}};
}

std::optional<PlayerWeaponSaveData> PlayerWeaponSaveData::FromJson(const Json& json) {
    if (!json.is_object() || !json.contains("level")) {
        return std::nullopt;
    }
    const std::optional<long long> level = UnambiguousWholeNumber(json["level"]);
    // The range is checked on the long long, before the cast to int could change a huge value.
    if (!level || *level < 1 || *level > kMaxLevel) {
        return std::nullopt;
    }
    PlayerWeaponSaveData d;
    d.level = static_cast<int>(*level);
    // A record without "isOwn" counts as owned, unlike the struct's own default.
    d.isOwn = true;
    if (json.contains("isOwn")) {
        if (!json["isOwn"].is_boolean()) {
            return std::nullopt;
        }
        d.isOwn = json["isOwn"].get<bool>();
    }
    return d;
}

}  // namespace rg::game
