#pragma once
// The weapon-data asset: one GunItemData per weapon, read from the resource "GunData".
#include <filesystem>
#include <map>

#include "engine/content/JsonDocument.h"
#include "game/data/GunItemData.h"

namespace rg::game {

struct GunData {
    /// Resource path of the asset.
    static constexpr const char* kResourcePath = "GunData";

    /// The tuning of each weapon, in WeaponType order.
    std::map<WeaponType, GunItemData> gunDataDic;

    /// Read the asset from a parsed document. Unknown keys, values of the wrong kind, a missing
    /// weapon and an empty upgrade-step list throw a ContentError naming the position.
    static GunData FromDocument(const JsonDocument& doc);
    /// Load and read the asset "GunData" under `contentRoot`.
    static GunData Load(const std::filesystem::path& contentRoot);
};

}  // namespace rg::game
