// Content checks of the game flow's own files, run by the level checker on the whole folder.
#include <string>

#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"
#include "game/contracts/GameData.h"
#include "game/contracts/WeaponType.h"
#include "game/data/GunData.h"
#include "game/level/PlayableContent.h"
#include "game/weapons/AimBase.h"

namespace rg::game {
namespace {

// Only existence is tested here and nothing is loaded. Each missing path is reported at the field
// that names it.
void RequireExisting(const std::vector<ResourceUse>& uses, Resources& resources,
                     std::vector<ContentError>& problems) {
    for (const ResourceUse& use : uses) {
        if (!resources.Exists(use.path)) {
            problems.emplace_back(use.file, use.pos, use.field,
                                  "resource \"" + use.path + "\" does not exist");
        }
    }
}

// Each weapon's aim is built from its entry when the gun is made; build it here first.
void CheckAims(const JsonDocument& doc, std::vector<ContentError>& problems) {
    for (WeaponType type : kWeaponTypes) {
        const std::string name(WeaponTypeName(type));
        const std::string at = "/gunDataDic/" + name + "/aimBase";
        const Json& entry = doc.root().at("gunDataDic").at(name);
        const Json aim = entry.value("aimBase", Json::object());
        // The type name follows from the weapon's name: an entry "X" must carry an aim of type
        // "XAim".
        const std::string expected = name + "Aim";
        try {
            // A missing type reads as null, which never equals the expected name, so it is
            // reported like a wrong one. The throw lands in the catch below, and the loop goes on
            // to the next weapon.
            if (aim.value("type", Json()) != expected) {
                throw std::runtime_error("the " + name + " needs an aim of type \"" + expected +
                                         "\"");
            }
            // The built aim is dropped; what counts is whether building it throws.
            AimBase::Create(aim);
        } catch (const std::exception& e) {
            // An entry without "aimBase" has no such position, so the error then points at the
            // weapon's entry.
            problems.emplace_back(doc.file(),
                                  doc.PosOf(entry.contains("aimBase") ? at : "/gunDataDic/" + name),
                                  "aimBase", e.what());
        }
    }
}

void CheckFlowResource(const CheckedResource& resource, std::vector<ContentError>& problems) {
    try {
        const std::string levels = "LevelData/";
        if (resource.path.rfind(levels, 0) == 0) {
            const std::string name = resource.path.substr(levels.size());
            // Nine digits at most keep std::stoi within int: 999999999 fits, while ten digits
            // could overflow. "LevelData/12" passes as id 12; "LevelData/" and "LevelData/1a" are
            // reported.
            if (name.empty() || name.size() > 9 ||
                name.find_first_not_of("0123456789") != std::string::npos) {
                problems.emplace_back(resource.path, SourcePos{}, "",
                                      "a level record is named by its level id");
                return;
            }
            const auto level = GameData::LevelData::FromDocument(resource.doc, std::stoi(name));
            RequireExisting({{"Scenes/" + level.sceneName, resource.doc.file(),
                              resource.doc.PosOf("/sceneName"), "sceneName"}},
                            resource.resources, problems);
        } else if (resource.path == GunData::kResourcePath) {
            // Parsing comes first: if it throws a ContentError, the aim and resource checks are
            // skipped and that one error is recorded.
            GunData::FromDocument(resource.doc);
            CheckAims(resource.doc, problems);
            CheckResourceUses(WeaponResourcesOf(resource.doc), resource.resources, problems);
        }
    } catch (const ContentError& e) {
        problems.push_back(e);
    }
}

RG_REGISTER_CONTENT_CHECK("game flow records", CheckFlowResource);

}  // namespace
}  // namespace rg::game
