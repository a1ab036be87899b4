/*
 * Turns a level id into a parsed record and hands that record to the battle controller.
 */
#include "game/level/LevelController.h"

#include "game/battle/BattleController.h"

namespace rg::game {

GameData::LevelData LevelController::GetLevel(int id) const {
    return GameData::LevelData::FromDocument(
        LoadJsonResource(GameData::LevelData::ResourcePathOf(id), contentRoot_), id);
}

void LevelController::EnterLevel(int id) {
    // Parsing comes first, so a ContentError leaves the battle controller untouched.
    GameData::LevelData record = GetLevel(id);
    Battle::BattleController::Instance().InitGame();
    Battle::BattleController::Instance().EnterBattle(std::move(record));
}

}  // namespace rg::game
