#include "game/battle/BattleValueController.h"

#include "game/battle/BattleController.h"

namespace rg::game::Battle {

void BattleValueController::InitBattle() {
    killScore = 0;
    levelScore = 0;
}

void BattleValueController::AddKillCount(int current) {
    const int id = BattleController::Instance().currentLevel.id;
    // Single precision, left to right: the kill table was tuned on exactly these roundings.
    float points = static_cast<float>(id - 100001) * 0.2f + 1.0f;
    points = points * static_cast<float>(current);
    points = points * 5.0f;
    killScore += static_cast<int>(points);
}

void BattleValueController::AddLevelScore() {
    levelScore = BattleController::Instance().currentLevel.id * 100 - 9999600;
}

}  // namespace rg::game::Battle
