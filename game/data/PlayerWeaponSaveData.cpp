#include "game/data/PlayerWeaponSaveData.h"

namespace rg::game {

PlayerWeaponSaveData PlayerWeaponSaveData::ForNew(WeaponType type) {
    PlayerWeaponSaveData d;
    const int v = static_cast<int>(type);
    d.isOwn = v >= 0 && v <= 2;
    return d;
}

Json PlayerWeaponSaveData::ToJson() const {
    return Json{{"level", level}, {"isOwn", isOwn}};
}

std::optional<PlayerWeaponSaveData> PlayerWeaponSaveData::FromJson(const Json& json) {
    if (!json.is_object() || !json.contains("level") || !json["level"].is_number_integer()) {
        return std::nullopt;
    }
    PlayerWeaponSaveData d;
    d.level = json["level"].get<int>();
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
