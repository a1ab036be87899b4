/*
 * Builds the list of resource paths the code names itself, each paired with the kind it is loaded
 * as, and hands it to the content checks. Fixed names are added directly, while families such as
 * units, weapons and levels are generated from their enums or id range. A static initializer
 * registers the list and the kinds of the records that carry none, so no caller has to do it.
 */
#include "game/level/LoadedResources.h"

#include <string>

#include "engine/content/StringTable.h"

#include "game/ai/AIPig.h"
#include "game/ai/tasks/BehaviorName.h"
#include "game/battle/BattleController.h"
#include "game/battle/PlayerRig.h"
#include "game/contracts/AITypeName.h"
#include "game/contracts/GameData.h"
#include "game/contracts/WeaponType.h"
#include "game/contracts/WinName.h"
#include "game/core/TemplateRoles.h"
#include "game/data/GunData.h"
#include "game/ui/FpsShowSwitch.h"
#include "game/ui/LevelNodeStrip.h"
#include "game/ui/MusicDirector.h"
#include "game/ui/PauseControl.h"
#include "game/ui/UIController.h"
#include "game/weapons/CombatFeedback.h"
#include "game/weapons/GunBase.h"

namespace rg::game {

namespace {

// The kinds of the records read without a "kind" key (FlowContentChecks.cpp reads them).
constexpr const char* kLevelRecord = "level";
// The list and the declarations at the end of the file share these constants, so the required kind
// and the declared kind cannot drift apart.
constexpr const char* kWeaponData = "weaponData";

}  // namespace

std::vector<RequiredResource> LoadedResources() {
    std::vector<RequiredResource> out;
    // Entries are appended as they come; a path added twice stays in the list twice.
    const auto add = [&](std::string path, const char* kind) {
        out.push_back({std::move(path), kind});
    };
    add(kStartScene, "scene");
    add(std::string(StringTable::kFolder) + StringTable::kReferenceLanguage, StringTable::kKind);
    add(kLimitTemplate, "template");
    add(GunData::kResourcePath, kWeaponData);
    add(Battle::PlayerRig::kTemplate, "template");
    // Kinds are walked as integers from 0 through kLastAIType, so each number in that range needs
    // a template.
    for (int type = 0; type <= kLastAIType; ++type) {
        add(AITemplatePath(static_cast<AIType>(type)), "template");
    }
    for (BehaviorName tree : {BehaviorName::CloseEnemy, BehaviorName::FriendWin}) {
        add("BehaviorTree/" + std::string(BehaviorNameOf(tree)), "tree");
    }
    for (UI::WinName window :
         {UI::WinName::MainUI, UI::WinName::PlayUI, UI::WinName::WinUI, UI::WinName::LoseUI}) {
        add(UI::UIController::TemplatePathOf(window), "template");
    }
    add(UI::PauseControl::kWindowPath, "template");
    add(UI::FpsShowSwitch::kOverlayPath, "template");
    add(kLevelNodeItemPath, roles::kLevelNodeItem);
    add(AIPig::kCoinEffectPath, "template");
    add(GunBase::kLastBulletPath, roles::kBullet);
    add(kBulletHolePath, "template");
    for (const std::string& track : UI::MusicDirector::TrackNames()) {
        add("Music/" + track, "text");  // a score, read as text
    }
    for (Surface surface : {Surface::Body, Surface::Metal, Surface::Wall}) {
        add(std::string(ImpactEffectOf(surface)), "template");
    }
    for (WeaponType type : kWeaponTypes) {
        const std::string name(WeaponTypeName(type));
        add("Weapon/" + name, "template");
        add("Aim/Aim_" + name, "template");
        add(MuzzleFlashOf(type), "template");
    }
    // Both ends are included: a range of 1 to 3 would require three records.
    for (int id = Battle::BattleController::firstLevelId;
         id <= Battle::BattleController::maxLevelId; ++id) {
        add(GameData::LevelData::ResourcePathOf(id), kLevelRecord);
    }
    return out;
}

namespace {

// The variable exists only for its initializer, which runs during static initialization.
[[maybe_unused]] const bool kDeclared = [] {
    ContentChecks& checks = ContentChecks::Instance();
    checks.DeclareRecords("LevelData/", kLevelRecord);
    checks.DeclareRecords(GunData::kResourcePath, kWeaponData);
    // The function itself is passed, not its result, so the list is built when the checks call it.
    checks.SetRequired(&LoadedResources);
    return true;
}();

}  // namespace

}  // namespace rg::game
