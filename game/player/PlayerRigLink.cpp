/*
 * Connects the player rig and the battle flow in both directions. InstallRigLinks fills the
 * engine's RigLinks with callbacks into the battle controller and the player data, which the rig's
 * components call without knowing those classes. PlayerRigLink goes the other way and forwards
 * each command to the live Player and its parts. EnsureCreated has to run before the commands,
 * while root and isDie also answer when there is no rig.
 */
#include "game/player/PlayerRigLink.h"

#include <stdexcept>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "game/battle/BattleController.h"
#include "game/core/GamePlay.h"
#include "game/data/PlayerDataManager.h"
#include "game/level/LevelNodeSpawner.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/player/PlayerWeapon.h"
#include "game/player/RigLinks.h"

namespace rg::game {
namespace {

// Turns a command given before EnsureCreated into a logic_error instead of a null dereference.
Player& Rig() {
    Player* player = Player::Instance();
    if (!player) {
        throw std::logic_error("the player rig has not been created");
    }
    return *player;
}

}  // namespace

void InstallRigLinks(Engine& engine) {
    RigLinks& links = RigLinks::Ensure(engine);
    links.gameUpdate = &GamePlay::Instance().OnGameUpdate;
    // Without player data, or without an entry for this weapon, the caller gets a GunSource with
    // nothing filled in.
    links.gunSource = [](WeaponType type) {
        GunSource source;
        PlayerGunData* data = PlayerDataManager::Instance().playerGunData.get();
        if (!data) {
            return source;
        }
        auto it = data->gunDataDic.find(type);
        if (it == data->gunDataDic.end() || !it->second) {
            return source;
        }
        GunInfo* info = it->second.get();  // lives as long as the player data
        source.gunItemData = info->gunItemData;
        // Power and count are asked of `info` at each call, so the gun sees the current values
        // rather than a copy from when it was built.
        source.bulletPower = [info] { return info->GetBulletPower(); };
        source.bulletCount = [info] { return info->GetBulletCount(); };
        source.onUpgradeGun = &info->onUpgradeGun;
        return source;
    };
    links.atStartedEndNode = [] {
        const auto& battle = Battle::BattleController::Instance();
        const LevelNodeSpawner* node = battle.currentNode.get();
        // The end node counts only once its nodeStart is set; PlayerFire asks this on release to
        // decide whether to fire the final shot.
        return node && node->isEnd && battle.nodeStart;
    };
    links.setTimeScale = [](float s) { Battle::BattleController::Instance().SetTimeScale(s); };
    links.endLevel = [] { Battle::BattleController::Instance().EndLevel(); };
    links.onLose = [] { Battle::BattleController::Instance().OnLose(); };
}

Transform& PlayerRigLink::EnsureCreated(Transform& holder) {
    // An existing rig is returned where it is, and `holder` is then ignored.
    if (Player* player = Player::Instance()) {
        return player->transform();
    }
    // Run before the rig is created because an exception from building a gun reaches the caller
    // here, whereas InitWeapons would only log it and leave the weapon out.
    PlayerWeapon::CheckWeaponData();
    Engine& engine = Engine::Current();
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        throw std::runtime_error("no resource service to load \"Player/Player\" from");
    }
    return Instantiate(*resources->LoadTemplate("Player/Player"), &holder).transform();
}

Transform* PlayerRigLink::root() {
    Player* player = Player::Instance();
    return player ? &player->transform() : nullptr;
}

bool PlayerRigLink::isDie() const {
    const Player* player = Player::Instance();
    return player && player->isDie;
}

void PlayerRigLink::ResetHp() {
    Rig().ResetHp();
}

void PlayerRigLink::Reset() {
    Rig().Reset();
}

void PlayerRigLink::SetLimitMove(bool limit) {
    Rig().playerViewMove->limitMove = limit;
}

void PlayerRigLink::SetLimitFire(bool limit) {
    Rig().playerFire->SetLimitFire(limit);
}

// Goes through a reason instead of SetLimitFire, so a reload that finishes during the journey
// removes only its own reason and the gate stays closed.
void PlayerRigLink::SetChangeNodeLimit(bool on) {
    PlayerFire& fire = *Rig().playerFire.get();
    if (on) {
        fire.AddLimit(PlayerFire::LimitReason::ChangeNode);
    } else {
        fire.RemoveLimit(PlayerFire::LimitReason::ChangeNode);
    }
}

void PlayerRigLink::SetFireLastBullet(bool value) {
    Rig().playerFire->fireLastBullet = value;
}

// ChangeWeapon comes first because it sets currentGun, the gun whose hold is then cancelled.
// isHold is cleared directly since OnCancelHold would return early behind a closed gate, or could
// fire the final shot at a started end node.
void PlayerRigLink::TakeRifle() {
    Player& player = Rig();
    player.playerWeapon->ChangeWeapon(WeaponType::BuQiang);
    if (GunBase* gun = player.playerFire->currentGun) {
        gun->CancelHoldImmediately();
    }
    player.playerFire->isHold = false;
}

void PlayerRigLink::SetStartRotation() {
    Rig().playerViewMove->SetStartRotation();
}

void PlayerRigLink::HideGun() {
    if (GunBase* gun = Rig().playerFire->currentGun) {
        gun->Hide();
    }
}

}  // namespace rg::game
