/*
 * Answers the units' questions about the battle and carries out their requests by forwarding to
 * the battle controllers, the player rig, the player data and the audio manager. The adapter
 * stores nothing: a call looks up the current object and uses it at once, so a change of level,
 * node or gun shows in the next call. The rig, its parts, the player data and the audio manager
 * may be absent; queries then give null, false or an empty optional, and actions do nothing. The
 * battle controllers and the game host are used without such a check.
 */
#include "game/battle/GameAIBattle.h"

#include "engine/core/GameObject.h"
#include "game/ai/Limit.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayController.h"
#include "game/battle/GamePlay.h"
#include "game/contracts/LevelAISpawner.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataManager.h"
#include "game/effects/CameraShake.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/scene/AudioManager.h"
#include "game/weapons/GunBase.h"
#include "game/world/ExplosionGoods.h"

namespace rg::game {
namespace {

Battle::BattleController& Flow() {
    return Battle::BattleController::Instance();
}

Transform* TransformOf(const ObjectRef& object) {
    GameObject* o = object.get();
    return o ? &o->transform() : nullptr;
}

}  // namespace

int GameAIBattle::nodeIndex() const {
    return Flow().nodeIndex;
}

// Null when the controller's reference to its node is empty, so a caller tests the result before
// using the transform.
Transform* GameAIBattle::currentNode() const {
    LevelNodeSpawner* node = Flow().currentNode.get();
    return node ? &node->transform() : nullptr;
}

Transform* GameAIBattle::aiContent() const {
    return TransformOf(Flow().aiContent);
}

Transform* GameAIBattle::levelContent() const {
    return TransformOf(Flow().levelContent);
}

int GameAIBattle::GetCurrentLevelHp(int pre) const {
    return Flow().GetCurrentLevelHp(pre);
}

// Builds a fresh list from the markers that still resolve. An empty reference is skipped, so with
// five markers of which one is gone the result has four orders, and an index here need not match
// the index in aiSpawners.
std::vector<AISpawnOrder> GameAIBattle::spawners() const {
    std::vector<AISpawnOrder> orders;
    for (const Ref<LevelAISpawner>& ref : Flow().currentLevel.aiSpawners) {
        if (const LevelAISpawner* s = ref.get()) {
            orders.push_back({s->nodeIndex, s->delay, s->aiCount, s->aiType, s->aiMovePathData});
        }
    }
    return orders;
}

Component& GameAIBattle::routineHost() {
    return GamePlay::Instance();
}

void GameAIBattle::Win() {
    Flow().Win();
}

// Null while the rig travels between nodes, since the placement controller's reference is empty
// then.
Limit* GameAIBattle::limit() const {
    return Battle::BattlePlayController::Instance().limit.get();
}

void GameAIBattle::SetOffCarriedExplosive(GameObject& unit) {
    if (auto* explosive = unit.GetComponentInChildren<ExplosionGoods>()) {
        explosive->Explore();
    }
}

void GameAIBattle::PlayGoldSound() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::Gold);
    }
}

bool GameAIBattle::playerIsDie() const {
    const Player* player = Player::Instance();
    return player && player->isDie;
}

// An empty result means no gun is in hand, which differs from a gun whose force is 0.
std::optional<float> GameAIBattle::currentGunDieForce() const {
    const Player* player = Player::Instance();
    const PlayerFire* fire = player ? player->playerFire.get() : nullptr;
    if (fire && fire->currentGun) {
        return fire->currentGun->dieForce();
    }
    return std::nullopt;
}

void GameAIBattle::ChangePlayerHp(int delta) {
    if (Player* player = Player::Instance()) {
        player->ChangeHp(delta);
    }
}

void GameAIBattle::ShakeCamera(float strength) {
    if (Player* player = Player::Instance()) {
        if (CameraShake* shake = player->cameraShake.get()) {
            shake->Shake(strength);
        }
    }
}

void GameAIBattle::GunHitFeedback() {
    Player* player = Player::Instance();
    PlayerFire* fire = player ? player->playerFire.get() : nullptr;
    if (GunBase* gun = fire ? fire->currentGun : nullptr) {
        gun->OnHit();
    }
}

// Returns the position by value, a snapshot that does not follow the rig afterwards.
std::optional<Vec3> GameAIBattle::playerPosition() const {
    const Player* player = Player::Instance();
    if (!player) {
        return std::nullopt;
    }
    return player->transform().position();
}

void GameAIBattle::AddCoins(int coins) {
    if (PlayerData* data = PlayerDataManager::Instance().playerData.get()) {
        data->AddCoins(coins);
    }
}

}  // namespace rg::game
