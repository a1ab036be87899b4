#include "game/level/PlayableContent.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/ContentChecker.h"
#include "engine/content/JsonNumbers.h"
#include "engine/content/Resources.h"
#include "game/battle/BattleController.h"
#include "game/battle/PlayerRig.h"
#include "game/contracts/AITypeName.h"
#include "game/contracts/GameData.h"
#include "game/contracts/WeaponType.h"
#include "game/contracts/WinName.h"
#include "game/core/TemplateRoles.h"
#include "game/data/GunData.h"
#include "game/level/LoadedResources.h"
#include "game/ui/UIController.h"

namespace rg::game {
namespace {

// Adds the template for one kind field. A missing key counts as kind 0 and is placed at the fields
// object, since the key has no position of its own. A value IntegerIn gives no number for, or one
// outside 0 to kLastAIType, adds nothing.
void AddUnit(const JsonDocument& scene, const Json& fields, const std::string& pointer,
             const char* key, std::vector<ResourceUse>& out) {
    const std::string at = JsonChild(pointer, key);
    auto kind = fields.is_object() && fields.contains(key) ? IntegerIn<int>(fields[key])
                                                           : std::optional<int>(0);
    if (kind && *kind >= 0 && *kind <= kLastAIType) {
        out.push_back({AITemplatePath(static_cast<AIType>(*kind)), scene.file(),
                       scene.PosOf(fields.contains(key) ? at : pointer), key});
    }
}

}  // namespace

// Walks the document with an explicit stack instead of recursion and carries each value's JSON
// pointer along, so that PosOf can find its place. The entry pushed last is taken first, so the
// result does not follow file order, and a template named by several spawners appears once for
// each.
std::vector<ResourceUse> UnitTemplatesOf(const JsonDocument& scene) {
    std::vector<ResourceUse> out;
    // Every component entry anywhere in the file; the nesting is bounded by the parser.
    std::vector<std::pair<const Json*, std::string>> pending{{&scene.root(), ""}};
    while (!pending.empty()) {
        // The entry is moved out before pop_back destroys it; the Json pointer stays valid because
        // it points into the document, not into the stack.
        auto [value, pointer] = std::move(pending.back());
        pending.pop_back();
        if (value->is_object()) {
            const auto type = value->find("type");
            if (type != value->end() && type->is_string() &&
                (*type == "LevelAISpawner" || *type == "CarAISpawner")) {
                const std::string fieldsAt = JsonChild(pointer, "fields");
                // A spawner without fields gets an empty object, so its default kind 0 is still
                // gathered.
                const Json fields = value->value("fields", Json::object());
                AddUnit(scene, fields, fieldsAt, "aiType", out);
                if (*type == "CarAISpawner") {
                    AddUnit(scene, fields, fieldsAt, "passengerAIType", out);
                }
            }
            for (const auto& [key, child] : value->items()) {
                pending.emplace_back(&child, JsonChild(pointer, key));
            }
        } else if (value->is_array()) {
            for (size_t i = 0; i < value->size(); ++i) {
                pending.emplace_back(&(*value)[i], JsonChild(pointer, i));
            }
        }
    }
    return out;
}

std::vector<ResourceUse> WeaponResourcesOf(const JsonDocument& gunData) {
    std::vector<ResourceUse> out;
    const Json& root = gunData.root();
    if (!root.is_object() || !root.contains("gunDataDic") || !root["gunDataDic"].is_object()) {
        return out;
    }
    for (WeaponType type : kWeaponTypes) {
        const std::string name(WeaponTypeName(type));
        const std::string at = JsonChild("/gunDataDic", name);
        const Json entry = root["gunDataDic"].value(name, Json());
        if (!entry.is_object()) {
            continue;
        }
        const SourcePos pos = gunData.PosOf(at);
        out.push_back({"Weapon/" + name, gunData.file(), pos, name, "template"});
        out.push_back({"Aim/Aim_" + name, gunData.file(), pos, name, "template"});
        if (entry.contains("bulletTemplate") && entry["bulletTemplate"].is_string()) {
            out.push_back({entry["bulletTemplate"].get<std::string>(), gunData.file(),
                           gunData.PosOf(JsonChild(at, "bulletTemplate")), "bulletTemplate",
                           roles::kBullet});
        }
    }
    return out;
}

std::vector<ContentError> CheckPlayableContent(Resources& resources) {
    std::vector<ResourceUse> roots;
    const auto root = [&](std::string path) { roots.push_back({std::move(path), "", {}, ""}); };
    // What the game loads by name, whatever the level (one that is missing is reported by the
    // check of the folder below).
    for (const RequiredResource& loaded : LoadedResources()) {
        if (resources.Exists(loaded.path)) {
            root(loaded.path);
        }
    }
    // Whatever a broken file hides is found by the check below, which loads it again and
    // reports it; here only the paths are gathered.
    const auto existing = [&](const std::vector<ResourceUse>& uses) {
        for (const ResourceUse& use : uses) {
            if (resources.Exists(use.path)) {
                roots.push_back(use);
            }
        }
    };
    try {
        existing(WeaponResourcesOf(resources.LoadJson(GunData::kResourcePath)));
    } catch (const ContentError&) {
    }
    // Every file in the folder by its kind, referenced or not, with the names the game loads:
    // a broken file nothing reaches yet is still broken.
    // Each file is read and checked once, here; the passes below only follow what they name.
    ContentReport folder = CheckContent(resources);
    std::vector<ContentError> problems = std::move(folder.problems);
    const auto addNew = [&](std::vector<ContentError> found) {
        for (ContentError& problem : found) {
            const std::string text = problem.what();
            if (std::none_of(problems.begin(), problems.end(),
                             [&](const ContentError& p) { return text == p.what(); })) {
                problems.push_back(std::move(problem));
            }
        }
    };
    addNew(CheckReachable(resources, roots, &folder.checked));
    // One level at a time, forgetting its record and scene once its pass is done with them, so
    // the memory the folder's check took goes back as the levels are gone through. What levels
    // share (unit templates and what they name) stays until the end.
    for (int id = Battle::BattleController::firstLevelId;
         id <= Battle::BattleController::maxLevelId; ++id) {
        roots.clear();
        const std::string record = GameData::LevelData::ResourcePathOf(id);
        root(record);
        try {
            const JsonDocument& doc = resources.LoadJson(record);
            const GameData::LevelData level = GameData::LevelData::FromDocument(doc, id);
            const std::string scene = "Scenes/" + level.sceneName;
            if (resources.Exists(scene)) {
                roots.push_back({scene, doc.file(), doc.PosOf("/sceneName"), "sceneName"});
                existing(UnitTemplatesOf(resources.LoadJson(scene)));
            }
        } catch (const ContentError&) {
        }
        // A file several levels reach is reported once.
        addNew(CheckReachable(resources, roots, &folder.checked));
        for (const ResourceUse& use : roots) {
            if (use.path == record || use.path.rfind("Scenes/", 0) == 0) {
                resources.Forget(use.path);
            }
        }
    }
    return problems;
}

}  // namespace rg::game
