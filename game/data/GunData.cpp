/*
 * Builds the table of weapon data from one JSON document, checking every field on the way.
 * FromDocument walks the known weapons, ReadItem reads each weapon's entry and ReadStep each of
 * its upgrade steps. Optional fields that are absent keep the defaults of their structs, while an
 * unknown key, a value out of range or a missing weapon throws an error placed at the offending
 * value. The first error ends the load, so a caller never receives a half-filled table.
 */
#include "game/data/GunData.h"

#include "engine/content/ResourcePath.h"
#include "game/core/ContentFiles.h"
#include "game/core/GameplayRanges.h"
#include "game/core/JsonReader.h"

namespace rg::game {
namespace {

// Bounds that keep a magazine at the highest level inside int: kMaxLevel x kMaxSteps x
// kMaxStepBullets is far below 2^31.
constexpr int kMaxMagazine = 10'000;
// Raising this or the step limit below means checking again that the product named above still
// fits an int.
constexpr int kMaxStepBullets = 1'000;
constexpr size_t kMaxSteps = 64;

// Accepts the name or the number, so "Power" and 1 give the same result. Any other number is
// refused before the cast, which would otherwise yield a value outside the enumeration.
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
    // Refusing unknown keys turns a misspelled optional field into an error; it would otherwise
    // pass unnoticed and leave the default in force.
    r.RequireObject({"upgradeType", "power", "bulletCount"});
    GunUpgradeData step;
    if (r.Has("upgradeType")) {
        step.upgradeType = ReadUpgradeType(r.Member("upgradeType"));
    }
    if (r.Has("power")) {
        step.power = r.Member("power").AsFloatIn(0.0f, ranges::kMaxDamage);
    }
    if (r.Has("bulletCount")) {
        step.bulletCount = r.Member("bulletCount").AsIntIn(0, kMaxStepBullets);
    }
    return step;
}

GunItemData ReadItem(const JsonReader& r) {
    r.RequireObject({"bulletCount", "bulletTemplate", "reloadTime", "damage", "dieForce",
                     "gunUpgradeDatas", "aimBase"});
    GunItemData item;
    if (r.Has("bulletCount")) {
        // -1: the magazine never runs out and the HUD hides its count.
        item.bulletCount = r.Member("bulletCount").AsIntIn(-1, kMaxMagazine);
    }
    if (r.Has("bulletTemplate")) {
        const JsonReader path = r.Member("bulletTemplate");
        item.bulletTemplate.path = path.AsString();
        // The check returns a description of the problem, empty when there is none. It is thrown
        // through the field's own reader so that the message points at the path, not at the
        // weapon's entry.
        if (const std::string problem = CheckResourcePath(item.bulletTemplate.path);
            !problem.empty()) {
            throw path.Error(problem);
        }
    }
    if (r.Has("reloadTime")) {
        item.reloadTime = r.Member("reloadTime").AsFloatIn(0.0f, ranges::kMaxSeconds);
    }
    if (r.Has("damage")) {
        item.damage = r.Member("damage").AsFloatIn(0.0f, ranges::kMaxDamage);
    }
    if (r.Has("dieForce")) {
        item.dieForce = r.Member("dieForce").AsFloatIn(0.0f, ranges::kMaxForce);
    }
    // The level sums cycle through the steps, so a weapon without one cannot be levelled.
    if (!r.Has("gunUpgradeDatas")) {
        throw r.Error("missing field 'gunUpgradeDatas' (every weapon needs an upgrade step)");
    }
    const JsonReader steps = r.Member("gunUpgradeDatas");
    // Comes before the size tests because a JSON object also has a size, its number of members,
    // and would get past them.
    steps.RequireArray();
    if (steps.size() == 0) {
        throw steps.Error("no upgrade step (every weapon needs at least one)");
    }
    if (steps.size() > kMaxSteps) {
        throw steps.Error("more than " + std::to_string(kMaxSteps) + " upgrade steps");
    }
    // Document order is kept; the level sums cycle through the steps, so reordering them in the
    // content changes what a given level adds.
    for (size_t i = 0; i < steps.size(); ++i) {
        item.gunUpgradeDatas.push_back(ReadStep(steps.Element(i)));
    }
    if (r.Has("aimBase")) {
        const JsonReader aim = r.Member("aimBase");
        aim.RequireObject({"type", "fields"});
        // Kept as raw JSON: only the key names are checked here, not the kind of either value or
        // whether both are present.
        item.aimBase = aim.value();
    }
    return item;
}

}  // namespace

GunData GunData::FromDocument(const JsonDocument& doc) {
    const JsonReader root(doc);
    root.RequireObject({"kind", "gunDataDic"});
    const JsonReader dic = root.Member("gunDataDic");
    // This only refuses names beyond the three; a missing weapon is caught in the loop below. A
    // new weapon must be added to this list as well as to kWeaponTypes, or its entry is rejected.
    dic.RequireObject({"JiaTeLin", "RPG", "BuQiang"});
    GunData data;
    // Going through kWeaponTypes instead of the document's keys guarantees that the finished table
    // has an entry for every weapon.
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
