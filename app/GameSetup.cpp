/*
 * Builds a playable game inside an engine and later drops the game's singletons. Installation goes
 * from the bottom up: content and save storage first, then the engine systems that rest on them,
 * then the links that let the battle singletons reach the engine. Only after that is the content
 * checked, the start scene instantiated, and the HUD, style and pause hooks attached. Later steps
 * use references taken from earlier ones, so the order matters. Much of the state sits in
 * process-wide singletons rather than in the engine, which is why there is a separate teardown.
 */
#include "app/GameSetup.h"

#include <memory>

#include "app/WindowedAIBattle.h"
#include "engine/content/ContentFolder.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/save/DiskCache.h"
#include "engine/save/SaveStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Localization.h"
#include "game/ai/AIRegistryLink.h"
#include "game/ai/BattleAIController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayController.h"
#include "game/battle/BattleValueController.h"
#include "game/battle/EngineWorld.h"
#include "game/battle/GamePlay.h"
#include "game/battle/PlayerRig.h"
#include "game/core/Comfort.h"
#include "game/data/EngineSaveStore.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerDataManager.h"
#include "game/level/ContentVerdict.h"
#include "game/level/LevelController.h"
#include "game/level/LoadedResources.h"
#include "game/scene/GameSounds.h"
#include "game/scene/RenderStyleTarget.h"
#include "game/scene/SceneStyleController.h"
#include "game/ui/GameControls.h"
#include "game/ui/MenuFocus.h"
#include "game/ui/PauseControl.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIController.h"
#include "game/ui/UIWindows.h"
#include "game/weapons/RigLinks.h"

namespace rg::app {

// Empty folders in `start` select each system's default. The result is the fingerprint from the
// content check. An exception leaves the systems added so far in the engine.
std::string InstallGame(Engine& engine, const GameStart& start) {
    Resources& resources =
        engine.AddSystem(start.content.empty() ? std::make_unique<Resources>()
                                               : std::make_unique<Resources>(start.content));
    // The level records and the weapon data are read by the game itself: from the same folder.
    game::LevelController::Instance().SetContentRoot(resources.root());
    game::PlayerDataManager::Instance().SetContentRoot(resources.root());
    SaveStore& save =
        engine.AddSystem(start.saveDir.empty() ? std::make_unique<SaveStore>()
                                               : std::make_unique<SaveStore>(start.saveDir));
    // Tested before the player data gets its store, so a second copy stops before the game works
    // on a save folder that another one holds.
    if (save.folderInUse()) {
        throw SaveFolderInUse("the save folder " + save.file().parent_path().string() +
                              " is in use by another copy of railguard; close it, or give this "
                              "one its own folder with --save-dir");
    }
    // The `false` turns parse exceptions off: malformed text yields a discarded Json value, which
    // is what HoldWrites then receives.
    if (start.heldSave) {
        save.HoldWrites(Json::parse(*start.heldSave, nullptr, false));
    }
    // Kept as a reference because both the nav mesh cache and the content check below work through
    // this same disk cache.
    DiskCache& cache = engine.AddSystem(std::make_unique<DiskCache>(
        start.cacheDir.empty() ? SaveStore::DefaultCacheFolder() : start.cacheDir,
        DiskCache::kDefaultBudget, ShippedCacheFolder(RunningExecutable())));
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<NavigationSystem>(engine));
    engine.AddSystem(std::make_unique<NavMeshCache>(NavMeshCache::kDefaultBudget, &cache));
    engine.AddSystem(std::make_unique<TweenSystem>());
    engine.AddSystem(std::make_unique<Haptics>());
    InstallSceneLoader(engine, resources);
    // Audio is not added here, so it may be absent; the game then goes on without registering its
    // sounds.
    if (Audio* audio = engine.GetSystem<Audio>()) {
        game::AddGameSounds(*audio);
    }

    game::PlayerDataManager::Instance().SetStore(std::make_shared<game::EngineSaveStore>(save));
    game::Battle::BattleLinks& links = game::Battle::BattleController::Instance().links;
    links.player = std::make_shared<game::Battle::PlayerRig>(engine);
    links.windows = std::make_shared<game::UI::UIWindows>();
    links.ai = std::make_shared<game::AIRegistryLink>();
    links.world = std::make_shared<game::Battle::EngineWorld>(engine);
    // Looks the controller up at each call instead of capturing it, so the link holds no pointer
    // that a reset could leave dangling.
    links.enterLevel = [](int id) { game::LevelController::Instance().EnterLevel(id); };
    game::BattleAIController::Instance().links = std::make_shared<WindowedAIBattle>();

    // Everything a level can reach is loaded and checked at start-up, so a broken file stops the
    // game here (exit 2, with its position) rather than in the middle of a level.
    std::string fingerprint = game::CheckPlayableContentOnce(resources, cache);
    // Held locally until the pause control takes it over, since the language, the flashing option
    // and a replay's controls all go through it first.
    auto settings = start.settingsDir.empty()
                        ? std::make_unique<game::GameSettings>()
                        : std::make_unique<game::GameSettings>(start.settingsDir);
    engine.AddSystem(
        std::make_unique<Localization>(resources, settings->values().display.language));
    engine.AddSystem(std::make_unique<game::Comfort>()).reduceFlashing =
        settings->values().display.reduceFlashing;
    InstantiateScene(*resources.LoadScene(game::kStartScene));
    game::GamePlay::Instance().startLevel = start.level;
    game::GamePlay::LinkGameUpdate(engine);
    game::Battle::InstallRigLinks(engine);
    // The HUD is looked up at each hurt. If there is none, the cast of a null pointer stays null
    // and the hurt is ignored.
    game::RigLinks::Ensure(engine).onHurt = [] {
        using game::UI::WinName;
        auto* hud = dynamic_cast<game::UI::PlayUI*>(
            game::UI::UIController::Instance().TryGetUI(WinName::PlayUI));
        if (hud) {
            hud->OnHurt();
        }
    };
    // The callback asks for the current rig each time and answers null while none is linked.
    game::SceneStyleController::Instance().SetTarget(
        std::make_shared<game::RenderStyleTarget>(engine, [] {
            const auto& rig = game::Battle::BattleController::Instance().links.player;
            return rig ? rig->root() : nullptr;
        }));

    auto& pause = engine.CreateObject("PauseControl").AddComponent<game::UI::PauseControl>();
    // Applies only with default settings: a given settings folder wins over the replay's controls.
    // Only `input` is replaced in the copy, so display values stay as loaded.
    if (!start.controls.empty() && start.settingsDir.empty()) {
        // A replay plays with the controls its run had: they decide what its input did.
        game::Settings values = settings->values();
        values.input =
            game::ReadInputSettings(Json::parse(start.controls, nullptr, false), "the replay");
        settings->Set(values);
    }
    // Ownership moves here; `settings` is null afterwards, so any change to it has to come before
    // this line.
    pause.Configure(std::move(settings), start.pauseOnFocusLoss, start.setFullscreen);
    engine.CreateObject("GameControls").AddComponent<game::UI::GameControls>();
    engine.CreateObject("MenuFocus").AddComponent<game::UI::MenuFocus>();
    return fingerprint;
}

// Resets only singletons; the systems and objects added to the engine are not touched here.
void UninstallGame() {
    game::Battle::BattleController::ResetInstance();
    game::Battle::BattlePlayController::ResetInstance();
    game::Battle::BattleValueController::ResetInstance();
    game::BattleAIController::ResetInstance();
    game::LevelController::ResetInstance();
    game::PlayerDataManager::ResetInstance();
    game::UI::UIController::ResetInstance();
}

}  // namespace rg::app
