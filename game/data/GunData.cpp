#include "game/data/GunData.h"

#include "engine/content/ResourcePath.h"
#include "game/core/ContentFiles.h"
#include "game/core/JsonReader.h"

namespace rg::game {
namespace {

UpgradeType ReadUpgradeType(const JsonReader& r) {
    if (r.value().is_string()) {
        const std::string name = r.AsString();
        if (name == "BulletCount") {
            return UpgradeType::BulletCount;
        }
        if (name == "Power") {
            return UpgradeType::Power;
        }
        throw r.Error("unknown upgrade type \"" + name + "\" (one of: BulletCount, Power)");
    }
    const int v = r.AsInt();
    if (v != 0 && v != 1) {
        throw r.Error("unknown upgrade type " + std::to_string(v) + " (0 or 1)");
    }
    return static_cast<UpgradeType>(v);
}

GunUpgradeData ReadStep(const JsonReader& r) {
    r.RequireObject({"upgradeType", "power", "bulletCount"});
    GunUpgradeData step;
    if (r.Has("upgradeType")) {
        step.upgradeType = ReadUpgradeType(r.Member("upgradeType"));
    }
    if (r.Has("power")) {
        step.power = r.Member("power").AsFloat();
    }
    if (r.Has("bulletCount")) {
        step.bulletCount = r.Member("bulletCount").AsInt();
    }
    return step;
}

GunItemData ReadItem(const JsonReader& r) {
    r.RequireObject({"bulletCount", "bulletTemplate", "reloadTime", "damage", "dieForce",
                     "gunUpgradeDatas", "aimBase"});
    GunItemData item;
    if (r.Has("bulletCount")) {
        item.bulletCount = r.Member("bulletCount").AsInt();
    }
    if (r.Has("bulletTemplate")) {
        const JsonReader path = r.Member("bulletTemplate");
        item.bulletTemplate.path = path.AsString();
        if (const std::string problem = CheckResourcePath(item.bulletTemplate.path);
            !problem.empty()) {
            throw path.Error(problem);
        }
    }
    if (r.Has("reloadTime")) {
        item.reloadTime = r.Member("reloadTime").AsFloat();
    }
    if (r.Has("damage")) {
        item.damage = r.Member("damage").AsFloat();
    }
    if (r.Has("dieForce")) {
        item.dieForce = r.Member("dieForce").AsFloat();
    }
    // The level sums cycle through the steps, so a weapon without one cannot be levelled.
    if (!r.Has("gunUpgradeDatas")) {
        throw r.Error("missing field 'gunUpgradeDatas' (every weapon needs an upgrade step)");
    }
    const JsonReader steps = r.Member("gunUpgradeDatas");
    steps.RequireArray();
    if (steps.size() == 0) {
        throw steps.Error("no upgrade step (every weapon needs at least one)");
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        item.gunUpgradeDatas.push_back(ReadStep(steps.Element(i)));
    }
    if (r.Has("aimBase")) {
        const JsonReader aim = r.Member("aimBase");
        aim.RequireObject({"type", "fields"});
        item.aimBase = aim.value();
    }
    return item;
}

}  // namespace

GunData GunData::FromDocument(const JsonDocument& doc) {
    const JsonReader root(doc);
    root.RequireObject({"kind", "gunDataDic"});
    const JsonReader dic = root.Member("gunDataDic");
    dic.RequireObject({"JiaTeLin", "RPG", "BuQiang"});
    GunData data;
    for (WeaponType type : kWeaponTypes) {
        const std::string name(WeaponTypeName(type));
        if (!dic.Has(name)) {
            throw dic.Error("no entry for weapon " + name);
        }
        data.gunDataDic.emplace(type, ReadItem(dic.Member(name)));
    }
    return data;
}

GunData GunData::Load(const std::filesystem::path& contentRoot) {
    return FromDocument(LoadJsonResource(kResourcePath, contentRoot));
}

}  // namespace rg::game
