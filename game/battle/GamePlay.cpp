/*
 * Starts the game on the host's first frame and then drives the shared frame event. Start-up runs
 * in a fixed order: scene styles, player data, choice of the level, entry into it. The level comes
 * from startLevel when that is set, otherwise from the store that the player data manager
 * provides. Later frames raise OnGameUpdate, which reaches other code through the link bound in
 * LinkGameUpdate.
 */
#include "game/battle/GamePlay.h"

#include "engine/content/JsonNumbers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/battle/BattleController.h"
#include "game/contracts/SaveKeys.h"
#include "game/core/GameUpdateLink.h"
#include "game/data/PlayerDataManager.h"
#include "game/scene/SceneStyleController.h"

namespace rg::game {

RG_REGISTER_COMPONENT(GamePlay, "GamePlay") {}

int GamePlay::ReadLevelProgress(const ISaveStore& store) {
    const int first = Battle::BattleController::firstLevelId;
    const int last = Battle::BattleController::maxLevelId;
    auto saved = store.Load(SaveKeys::kLevelProgress);
    if (!saved) {
        return first;
    }
    // Both bounds are accepted. A value that does not convert to an int, or an id one above
    // maxLevelId, falls through to the warning and the first level.
    if (const std::optional<int> id = IntegerIn<int>(*saved); id && *id >= first && *id <= last) {
        return *id;
    }
    log::Warn("saved \"{}\" is no level id ({}); starting at level {}", SaveKeys::kLevelProgress,
              saved->dump(), first);
    return first;
}

void GamePlay::LinkGameUpdate(Engine& engine) {
    // The lambda captures nothing and asks for the host when it is called, so the link holds no
    // host pointer from the time of binding.
    GameUpdateLink::Ensure(engine).source = [] {
        GamePlay& host = Instance();
        return GameUpdateSource{&host.OnGameUpdate, Ref<Component>(&host)};
    };
}

void GamePlay::OnFirstFrame() {
    SceneStyleController::Instance().Init();
    // The rig's guns read the weapon data when they are made, so it loads before any level.
    PlayerDataManager::Instance().Init();
    const int id =
        startLevel ? *startLevel : ReadLevelProgress(PlayerDataManager::Instance().store());
    Battle::BattleController::Instance().links.enterLevel(id);
}

void GamePlay::OnFrame() {
    OnGameUpdate();
    // A keyboard only: the touch controls never reach this.
    const Input* input = engine().GetSystem<Input>();
    if (input && input->GetKeyDown(Key::A)) {
        PlayerDataManager::Instance().playerData->AddCoins(kDebugCoinGift);
    }
}

}  // namespace rg::game
