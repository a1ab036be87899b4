/*
 * Describes the running game as one JSON object. TakeSnapshot is the entry point: it reads the
 * engine's systems itself and calls one small builder per section, and these read the game's
 * singletons, the scene's components and the open windows. Objects that may be absent are tested
 * first and replaced by neutral values such as 0, false, an empty string or null, so a snapshot
 * can also be taken outside a battle. Bodies and Hazards search Engine::Current() rather than the
 * engine passed in, so the two must be the same for the sections to agree.
 */
#include "app/Snapshot.h"

#include "app/GameView.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Music.h"
#include "engine/render/Camera.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIHuman.h"
#include "game/ai/BattleAIController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleValueController.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/data/GunInfo.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerGunData.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/player/PlayerWeapon.h"
#include "game/ui/CrosshairHitMarker.h"
#include "game/ui/KillTipTools.h"
#include "game/ui/LevelNodeItem.h"
#include "game/ui/MainUI.h"
#include "game/ui/MenuFocus.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIController.h"
#include "game/ui/WeaponSelectItem.h"
#include "game/ui/WeaponUpgradeItem.h"
#include "game/ui/WinUI.h"
#include "game/weapons/GunBase.h"
#include "game/world/ExplosionGoods.h"
#include "game/world/JiGuan.h"
#include "game/world/TrapFist.h"
#include "game/world/ZhaYaoTong.h"

namespace rg::app {
namespace {

using game::UI::UIController;
using game::UI::WinName;

// Vectors are written as bare arrays, so a reader picks components by position: 0 is x, 1 is y, 2
// is z.
Json Vector(const Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// A missing label and an empty one both read as an empty string. Visibility is not considered
// here; where it matters the caller handles it separately.
std::string TextOf(const Ref<Text>& text) {
    const Text* t = text.get();
    return t ? t->text() : std::string();
}

// An object that is active itself but sits under an inactive parent counts as not shown, and so
// does an unset reference.
bool Shown(const ObjectRef& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

// A missing button reads the same as a disabled one: false.
bool Interactable(const Ref<Button>& button) {
    const Button* b = button.get();
    return b && b->interactable();
}

// Makes an owned string, which can serve both as an object key and as a value.
std::string WeaponName(game::WeaponType type) {
    return std::string(game::WeaponTypeName(type));
}

// The return after the switch covers a value outside the enumerators, which then reads as "None".
const char* CampName(game::AICamp camp) {
    switch (camp) {
        case game::AICamp::Enemy:
            return "Enemy";
        case game::AICamp::Friend:
            return "Friend";
        case game::AICamp::None:
            return "None";
    }
    return "None";
}

// These strings are part of the snapshot's format, so renaming one changes what readers of the
// JSON must look for. A value outside the enumerators reads as "UnComplete".
const char* NodeStateName(game::LevelNodeItem::NodeState state) {
    switch (state) {
        case game::LevelNodeItem::NodeState::Complete:
            return "Complete";
        case game::LevelNodeItem::NodeState::UnComplete:
            return "UnComplete";
        case game::LevelNodeItem::NodeState::End:
            return "End";
    }
    return "UnComplete";
}

// The node strip under `content`, left to right.
Json Nodes(const ObjectRef& content) {
    Json nodes = Json::array();
    const GameObject* c = content.get();
    if (!c) {
        return nodes;
    }
    const Transform& t = c->transform();
    // Entries follow the order of the children, but children without a node item are skipped. With
    // three children of which the second has no item, the array has two entries, and entry 1 is
    // the third child.
    for (size_t i = 0; i < t.childCount(); ++i) {
        const auto* item = t.GetChild(i).gameObject().GetComponent<game::LevelNodeItem>();
        if (!item) {
            continue;
        }
        const Text* text = item->indexText.get();
        // A label that is hidden, itself or through a parent, is reported as empty, so the text
        // given is what the strip really displays.
        const bool textShown = text && text->gameObject().activeInHierarchy();
        nodes.push_back({{"state", NodeStateName(item->state())},
                         {"text", textShown ? text->text() : std::string()}});
    }
    return nodes;
}

// With no current node, isPath and isEnd read false. The remaining fields come from the battle
// controller and its level, so they are filled in either way.
Json Level() {
    const auto& battle = game::Battle::BattleController::Instance();
    const game::LevelNodeSpawner* node = battle.currentNode.get();
    return {{"id", battle.currentLevel.id},  {"sceneName", battle.currentLevel.sceneName},
            {"nodeIndex", battle.nodeIndex}, {"nodeCount", battle.currentLevel.nodeSpawners.size()},
            {"nodeStart", battle.nodeStart}, {"isPath", node && node->isPath},
            {"isEnd", node && node->isEnd}};
}

// Without a player hp is 0 and isDie false, whereas a dead player has isDie true; hp alone cannot
// tell the two apart. Without a main camera the field of view is 0.
Json PlayerState() {
    const game::Player* player = game::Player::Instance();
    const game::PlayerViewMove* move = player ? player->playerViewMove.get() : nullptr;
    const Camera* camera = Camera::Main();
    return {{"hp", player ? player->hp : 0},
            {"isDie", player && player->isDie},
            {"moveOffset", Vector(move ? move->moveOffset : Vec3(0))},
            {"fieldOfView", camera ? camera->fieldOfView : 0.0f}};
}

Json Fire() {
    const game::Player* player = game::Player::Instance();
    const game::PlayerFire* fire = player ? player->playerFire.get() : nullptr;
    if (!fire) {
        // The same keys as in the full result below, so readers need not test for them. A key
        // added to one must be added to the other.
        return {{"limitFire", false},
                {"limitReason", Json::array()},
                {"isHold", false},
                {"fireLastBullet", false},
                {"currentGun", nullptr}};
    }
    Json reasons = Json::array();
    // Several reasons can apply at once, hence an array. Whatever is not Load is written as
    // "ChangeNode", so a further reason in the enumeration would need its own name here.
    for (const auto reason : fire->limitReason) {
        reasons.push_back(reason == game::PlayerFire::LimitReason::Load ? "Load" : "ChangeNode");
    }
    const game::GunBase* gun = fire->currentGun;
    // Both sides of the gun's conditional are wrapped in Json because a string and a null have no
    // common type otherwise.
    return {{"limitFire", fire->limitFire()},
            {"limitReason", reasons},
            {"isHold", fire->isHold},
            {"fireLastBullet", fire->fireLastBullet},
            {"currentGun", gun ? Json(WeaponName(gun->Type())) : Json(nullptr)}};
}

// Joins two independent sources under each weapon's name: the gun the player carries, for
// ammunition and reloading, and the stored gun data, for level and price. Either can be missing,
// so an entry may hold one half only.
Json Guns() {
    Json guns = Json::object();
    const game::Player* player = game::Player::Instance();
    const game::PlayerWeapon* weapons = player ? player->playerWeapon.get() : nullptr;
    const game::PlayerGunData* data = game::PlayerDataManager::Instance().playerGunData.get();
    for (const game::WeaponType type : game::kWeaponTypes) {
        Json g = Json::object();
        if (weapons) {
            auto it = weapons->gunDic.find(type);
            // The entry can exist and still hold no gun, so both are tested. Using find leaves the
            // dictionary as it is, where indexing would add an entry for each weapon asked about.
            if (it != weapons->gunDic.end() && it->second) {
                const game::GunBase& gun = *it->second;
                g["currentBulletCount"] = gun.currentBulletCount.value();
                g["bulletCount"] = gun.bulletCount();
                g["damage"] = gun.damage();
                g["reloadTime"] = gun.reloadTime();
                g["isOnReload"] = gun.isOnReload();
                g["reloadRemainTime"] = gun.reloadRemainTime.value();
            }
        }
        if (const game::GunInfo* info = data ? data->Find(type) : nullptr) {
            g["level"] = info->Level();
            g["price"] = info->GetPrice();
        }
        // A weapon known to neither source is left out altogether instead of appearing as an empty
        // object.
        if (!g.empty()) {
            guns[WeaponName(type)] = g;
        }
    }
    return guns;
}

// Dead units stay in the output, with isDie true, for as long as the controller lists them. A
// reader counting live units has to filter on that field; only emptied references are dropped
// here.
Json Units() {
    Json units = Json::array();
    for (const Ref<game::AIBase>& ref : game::BattleAIController::Instance().list) {
        const game::AIBase* unit = ref.get();
        if (!unit) {
            continue;
        }
        units.push_back({{"type", unit->typeName()},
                         {"camp", CampName(unit->aiCamp)},
                         {"hp", unit->hp},
                         {"isDie", unit->isDie()},
                         {"nodeIndex", unit->nodeIndex},
                         {"position", Vector(unit->transform().position())}});
    }
    return units;
}

// The dead soldiers whose bodies are still in the scene: where each stood when it died and
// where its ragdoll's root bone is now.
Json Bodies() {
    Json bodies = Json::array();
    for (game::AIHuman* unit : Engine::Current().FindAll<game::AIHuman>()) {
        Ragdoll* ragdoll = unit->ragdoll.get();
        Rigidbody* root = ragdoll ? ragdoll->firstMuscleBody() : nullptr;
        // A soldier is listed only when it is dead and its ragdoll has a root body. The gap
        // between "died" and "body" tells how far the corpse was thrown: from (0, 0, 0) to (3, 0,
        // 4) is 5 units.
        if (!unit->isDie() || !root) {
            continue;
        }
        bodies.push_back({{"type", unit->typeName()},
                          {"deadFor", unit->dieTimer},
                          {"died", Vector(unit->diePosition)},
                          {"body", Vector(root->transform().position())}});
    }
    return bodies;
}

// The hazards still in the level: explosives until they blow up, fist traps and mechanisms
// with their state.
Json Hazards() {
    // The array is grouped by kind: explosives, barrels, fist traps, mechanisms. The first two
    // carry only a position, so they show their state by being present or absent.
    Engine& engine = Engine::Current();
    Json hazards = Json::array();
    for (const auto* e : engine.FindAll<game::ExplosionGoods>()) {
        hazards.push_back({{"kind", "explosive"}, {"position", Vector(e->transform().position())}});
    }
    for (const auto* z : engine.FindAll<game::ZhaYaoTong>()) {
        hazards.push_back({{"kind", "barrel"}, {"position", Vector(z->transform().position())}});
    }
    for (const auto* t : engine.FindAll<game::TrapFist>()) {
        hazards.push_back({{"kind", "fistTrap"},
                           {"position", Vector(t->transform().position())},
                           {"sprung", t->isDie}});
    }
    for (const auto* m : engine.FindAll<game::JiGuan>()) {
        // Two flags give three states. Both false means not set off yet; isDie without moveEnd
        // gives moving true; once moveEnd is set, moving is false and arrived true.
        hazards.push_back({{"kind", "mechanism"},
                           {"position", Vector(m->transform().position())},
                           {"moving", m->isDie() && !m->moveEnd},
                           {"arrived", m->moveEnd}});
    }
    return hazards;
}

// Upgrades are keyed by weapon and not by slot, so a reader finds a weapon wherever the menu
// places it. If two slots carried the same weapon, the later one would replace the earlier.
Json MainWindow(const game::UI::MainUI& menu) {
    Json upgrades = Json::object();
    for (const auto* item : {menu.weaponUpgradeItem1.get(), menu.weaponUpgradeItem2.get(),
                             menu.weaponUpgradeItem3.get()}) {
        if (!item) {
            continue;
        }
        upgrades[WeaponName(item->weaponType)] = {{"levelText", TextOf(item->levelText)},
                                                  {"priceText", TextOf(item->priceText)},
                                                  {"missingText", TextOf(item->missingText)},
                                                  {"interactable", Interactable(item->button)},
                                                  {"tipVisible", Shown(item->levelUpTip)}};
    }
    return {{"levelText", TextOf(menu.levelText)},
            {"countText", TextOf(menu.countText)},
            {"upgrades", upgrades},
            {"nodes", Nodes(menu.nodeContent)}};
}

Json PlayWindow(const game::UI::PlayUI& hud) {
    Json weapons = Json::object();
    // The slots are members of the HUD and need no null test, while the label and the timer image
    // inside them are references that may be empty.
    for (const auto* item : {&hud.weaponA, &hud.weaponB, &hud.weaponC}) {
        const Text* count = item->countText.get();
        const Image* timer = item->TimerImage.get();
        // The count text is given even while hidden, with countVisible beside it; the node strip's
        // labels are blanked instead.
        weapons[WeaponName(item->type)] = {
            {"countText", TextOf(item->countText)},
            {"countVisible", count && count->gameObject().activeInHierarchy()},
            {"interactable", Interactable(item->select)},
            {"timerFill", timer ? timer->fillAmount : 0.0f}};
    }
    const Image* loading = hud.loadingImage.get();
    const game::UI::KillTipTools& tips = hud.killTipTools;
    // The marker is searched for below the HUD object. When there is none, the name of
    // HitKind::None is written, the same as for a marker that shows nothing.
    const auto* marker = hud.gameObject().GetComponentInChildren<game::UI::CrosshairHitMarker>();
    const Image* hurt = hud.hurtImage.get();
    return {{"levelTitleText", TextOf(hud.levelTitleText)},
            {"countText", TextOf(hud.countText)},
            {"hurtAlpha", hurt ? hurt->color.a : 0.0f},
            {"weapons", weapons},
            {"loadingVisible", Shown(hud.loadingObj)},
            {"loadingFill", loading ? loading->fillAmount : 0.0f},
            {"hitMarker", game::HitKindName(marker ? marker->shownKind() : game::HitKind::None)},
            {"killTip",
             {{"countText", TextOf(tips.countText)},
              {"countText2", TextOf(tips.countText2)},
              {"currentCount", tips.currentCount},
              {"currentShowCount", tips.currentShowCount},
              {"show1", tips.show1},
              {"show2", tips.show2}}},
            {"nodes", Nodes(hud.nodeContent)}};
}

// These are the labels as displayed, whereas the "scores" section holds the controller's numbers.
// Comparing the two shows whether the window has caught up with the values.
Json WinWindow(const game::UI::WinUI& win) {
    return {{"killScoreText", TextOf(win.killScoreText)},
            {"levelScoreText", TextOf(win.levelScoreText)},
            {"totalScoreText", TextOf(win.totalScoreText)},
            {"coinText", TextOf(win.coinText)},
            {"earnedText", TextOf(win.earnedText)},
            {"nextInteractable", Interactable(win.nextButton)}};
}

Json Windows() {
    Json ui = Json::object();
    // Covers each window the controller holds, not just the one in front; the "window" field of
    // the snapshot names the current one.
    for (const auto& [name, ref] : UIController::Instance().uiDic) {
        const game::UI::UIBase* window = ref.get();
        if (!window) {
            continue;
        }
        const std::string key = UIController::NameOf(name);
        // The concrete type decides which builder describes the window. One without a builder
        // still gets its key, with an empty object, so a reader can see that it exists.
        if (const auto* menu = dynamic_cast<const game::UI::MainUI*>(window)) {
            ui[key] = MainWindow(*menu);
        } else if (const auto* hud = dynamic_cast<const game::UI::PlayUI*>(window)) {
            ui[key] = PlayWindow(*hud);
        } else if (const auto* win = dynamic_cast<const game::UI::WinUI*>(window)) {
            ui[key] = WinWindow(*win);
        } else {
            ui[key] = Json::object();
        }
    }
    return ui;
}

Json AudioState(const Audio& audio) {
    const Music& music = audio.music();
    Json recent = Json::array();
    for (const PlacedSound& s : audio.recentPlaced()) {
        recent.push_back({{"name", s.name}, {"pan", s.pan}, {"gain", s.gain}});
    }
    // No music playing is written as null, so it cannot be mistaken for a track with an empty
    // name.
    return {{"music", music.current().empty() ? Json(nullptr) : Json(music.current())},
            {"musicDuck", music.duck()},
            {"volumes",
             {{"master", audio.masterVolume()},
              {"music", audio.busVolume(AudioBus::Music)},
              {"effects", audio.busVolume(AudioBus::Effects)},
              {"interface", audio.busVolume(AudioBus::Interface)}}},
            {"muted", audio.muted()},
            {"recent", recent}};
}

// The controls' state: the focus highlight of the windows, the pad and the captured mouse.
Json Controls(const Engine& engine) {
    const game::UI::MenuFocus* focus = game::UI::MenuFocus::Instance();
    // The path is empty both without a focus object and when the object reports no path; either
    // way the focus is written as null.
    const std::string path = focus ? focus->focusedPath() : "";
    const Input* input = engine.GetSystem<Input>();
    return {{"focus", path.empty() ? Json(nullptr) : Json(path)},
            {"padConnected", input && input->padConnected()},
            {"pointerCaptured", input && input->pointerCaptured()}};
}

}  // namespace

// Builds everything afresh on each call and keeps nothing between calls. The caller supplies the
// label, which is only copied into the result.
Json TakeSnapshot(Engine& engine, const std::string& label) {
    const Time& time = engine.time();
    const auto& scores = game::Battle::BattleValueController::Instance();
    const auto& playerData = game::PlayerDataManager::Instance().playerData;
    const SaveStore* save = engine.GetSystem<SaveStore>();
    const auto window = view::CurrentWindow();
    // Zeros stand in when the engine has no haptics system. The object is replaced as a whole
    // below, so both must list the same four keys.
    Json haptics = {{"light", 0}, {"medium", 0}, {"vibrate", 0}, {"rumbled", 0}};
    if (const Haptics* h = engine.GetSystem<Haptics>()) {
        const HapticCounts c = h->counts();
        haptics = {{"light", c.light},
                   {"medium", c.medium},
                   {"vibrate", c.vibrate},
                   {"rumbled", h->rumbled()}};
    }
    Json sounds = Json::object();
    // Without an audio system "audio" is null while "sounds" is an empty object, so a reader can
    // tell a missing system from one that has played nothing.
    Json audioState = nullptr;
    if (const Audio* audio = engine.GetSystem<Audio>()) {
        for (const auto& [clip, plays] : audio->playsByClip()) {
            sounds[clip] = plays;
        }
        audioState = AudioState(*audio);
    }
    // The nested braces are name and value pairs that form one object. The sections are read one
    // after another within this call, so they describe the same frame. Missing player data gives 0
    // coins, and a missing save system an empty "save".
    return {{"label", label},
            {"frame", time.frameCount},
            {"time", time.time},
            {"unscaledTime", time.unscaledTime},
            {"timeScale", time.timeScale},
            {"paused", engine.paused()},
            {"fixedDeltaTime", engine.stepLength()},
            {"level", Level()},
            {"player", PlayerState()},
            {"fire", Fire()},
            {"guns", Guns()},
            {"coins", playerData ? playerData->Coin.value() : 0},
            {"save", save ? save->values() : Json::object()},
            {"scores",
             {{"killScore", scores.killScore},
              {"levelScore", scores.levelScore},
              {"total", scores.TotalScore()}}},
            {"units", Units()},
            {"bodies", Bodies()},
            {"spawnerRemain", game::BattleAIController::Instance().spawnerRemain},
            {"hazards", Hazards()},
            {"window", window ? Json(UIController::NameOf(*window)) : Json(nullptr)},
            {"ui", Windows()},
            {"haptics", haptics},
            {"sounds", sounds},
            {"audio", audioState},
            {"controls", Controls(engine)},
            {"log", log::TakeJournal()}};
}

}  // namespace rg::app
