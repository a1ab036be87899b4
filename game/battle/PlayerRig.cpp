/*
 * Drives the player rig for the battle flow and gives the rig its way back into that flow. Calls
 * go through the current Player instance to its view, fire control or weapons, so no rig pointer
 * is kept here. EnsureCreated must have run before the commands, which throw without a rig; root
 * and isDie may be asked earlier. InstallRigLinks covers the opposite direction with callbacks
 * that look up their controller when they are called.
 */
#include "game/battle/PlayerRig.h"

#include <stdexcept>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "game/battle/BattleController.h"
#include "game/battle/GamePlay.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/player/PlayerWeapon.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/RigLinks.h"

namespace rg::game::Battle {
namespace {

// For commands that make no sense without a rig: absence is an error in call order and throws. The
// parts of an existing rig are checked separately, and a command for an absent part is dropped.
Player& Rig() {
    Player* player = Player::Instance();
    if (!player) {
        throw std::logic_error("the battle flow needs the player rig, and there is none");
    }
    return *player;
}

}  // namespace

// Safe to repeat: an existing rig is returned as it stands, and holder is then ignored, so the rig
// is not moved under a new parent.
Transform& PlayerRig::EnsureCreated(Transform& holder) {
    if (Player* existing = Player::Instance()) {
        return existing->transform();
    }
    // A weapon the data cannot build fails here with its name, not inside a creation hook.
    PlayerWeapon::CheckWeaponData();
    Resources* resources = engine_.GetSystem<Resources>();
    if (!resources) {
        throw std::logic_error("no resource service to create the player rig from");
    }
    Instantiate(*resources->LoadTemplate(kTemplate), &holder);
    // The instance is looked up again instead of using what Instantiate returns, so a template
    // that brings no Player ends in the exception from Rig.
    return Rig().transform();
}

Transform* PlayerRig::root() {
    Player* player = Player::Instance();
    return player ? &player->transform() : nullptr;
}

bool PlayerRig::isDie() const {
    const Player* player = Player::Instance();
    return player && player->isDie;
}

void PlayerRig::ResetHp() {
    Rig().ResetHp();
}

void PlayerRig::Reset() {
    Rig().Reset();
}

void PlayerRig::SetLimitMove(bool limit) {
    if (PlayerViewMove* view = Rig().playerViewMove.get()) {
        view->limitMove = limit;
    }
}

void PlayerRig::SetLimitFire(bool limit) {
    if (PlayerFire* fire = Rig().playerFire.get()) {
        fire->SetLimitFire(limit);
    }
}

// Held under its own reason, so lifting it names the node change alone and no other reason.
void PlayerRig::SetChangeNodeLimit(bool on) {
    if (PlayerFire* fire = Rig().playerFire.get()) {
        if (on) {
            fire->AddLimit(PlayerFire::LimitReason::ChangeNode);
        } else {
            fire->RemoveLimit(PlayerFire::LimitReason::ChangeNode);
        }
    }
}

void PlayerRig::SetFireLastBullet(bool allow) {
    if (PlayerFire* fire = Rig().playerFire.get()) {
        fire->fireLastBullet = allow;
    }
}

void PlayerRig::TakeRifle() {
    Player& rig = Rig();
    if (PlayerWeapon* weapons = rig.playerWeapon.get()) {
        weapons->ChangeWeapon(WeaponType::BuQiang);
    }
    // The current gun is read after the weapon change was requested, not before, so the hold is
    // cancelled on the gun the fire control reports at that point.
    if (PlayerFire* fire = rig.playerFire.get(); fire && fire->currentGun) {
        fire->currentGun->CancelHoldImmediately();
    }
}

void PlayerRig::SetStartRotation() {
    if (PlayerViewMove* view = Rig().playerViewMove.get()) {
        view->SetStartRotation();
    }
}

void PlayerRig::HideGun() {
    if (PlayerFire* fire = Rig().playerFire.get(); fire && fire->currentGun) {
        fire->currentGun->Hide();
    }
}

// The frame event is linked by address, so the game host must outlive the links' use of it.
void InstallRigLinks(Engine& engine) {
    RigLinks& links = RigLinks::Ensure(engine);
    links.gameUpdate = &GamePlay::Instance().OnGameUpdate;
    links.rig = []() -> IGunRig* { return Player::Instance(); };
    links.gunSource = [](WeaponType type) {
        GunSource source;
        const PlayerGunData* guns = PlayerDataManager::Instance().playerGunData.get();
        GunInfo* info = guns ? guns->Find(type) : nullptr;
        if (!info) {
            return source;  // no entry in the weapon data: that gun cannot be set up
        }
        source.gunItemData = info->gunItemData;
        // Power and count are functions, read from the weapon entry when asked, so an upgrade
        // shows without a new GunSource. They and onUpgradeGun point into that entry, which must
        // therefore stay in place as long as the source is used.
        source.bulletPower = [info] { return info->GetBulletPower(); };
        source.bulletCount = [info] { return info->GetBulletCount(); };
        source.onUpgradeGun = &info->onUpgradeGun;
        return source;
    };
    links.atStartedEndNode = [] {
        const BattleController& battle = BattleController::Instance();
        const LevelNodeSpawner* node = battle.currentNode.get();
        // Both parts are needed: arriving at the end node is not enough until nodeStart is set,
        // and a started node counts only when it is marked as the end.
        return battle.nodeStart && node && node->isEnd;
    };
    links.setTimeScale = [](float s) { BattleController::Instance().SetTimeScale(s); };
    links.endLevel = [] { BattleController::Instance().EndLevel(); };
    links.onLose = [] { BattleController::Instance().OnLose(); };
    // The hurt flash (onHurt) is linked by the application, which owns the windows.
}

}  // namespace rg::game::Battle
