/*
 * Builds and owns the rig's guns and switches between them. InitWeapons fills gunDic when the
 * component is created, and ChangeWeapon shows one of those guns and gives PlayerFire a plain
 * pointer to it. That pointer is borrowed, so OnDestroy clears it before the guns go away.
 */
#include "game/player/PlayerWeapon.h"

#include <array>

#include "engine/core/Log.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/weapons/GunFactory.h"

namespace rg::game {

RG_REGISTER_COMPONENT(PlayerWeapon, "PlayerWeapon") {}

PlayerWeapon::PlayerWeapon() = default;
// Destroying the unique_ptrs in gunDic needs the complete GunBase type, which is known here.
PlayerWeapon::~PlayerWeapon() = default;

void PlayerWeapon::OnCreate() {
    InitWeapons();
}

namespace {

constexpr std::array<WeaponType, 3> kBuildOrder{WeaponType::BuQiang, WeaponType::RPG,
                                                WeaponType::JiaTeLin};

}  // namespace

// Builds each gun and drops it at once, only to let an exception from MakeGun reach the caller.
void PlayerWeapon::CheckWeaponData() {
    for (WeaponType type : kBuildOrder) {
        MakeGun(type);
    }
}

void PlayerWeapon::InitWeapons() {
    gunDic.clear();
    for (WeaponType type : kBuildOrder) {
        // Caught per weapon, so one that cannot be built is just missing from gunDic and the
        // others are still made.
        try {
            if (std::unique_ptr<GunBase> gun = MakeGun(type)) {
                gunDic[type] = std::move(gun);
            }
        } catch (const std::exception& e) {
            log::Error("cannot build the {}: {}", WeaponTypeName(type), e.what());
        }
    }
}

void PlayerWeapon::ChangeWeapon(WeaponType type) {
    auto it = gunDic.find(type);
    if (it == gunDic.end()) {
        // A weapon button must not bring the game down: keep the gun in hand.
        log::Error("the rig has no {}; the gun in hand stays", WeaponTypeName(type));
        return;
    }
    Player* player = Player::Instance();
    PlayerFire* fire = player ? player->playerFire.get() : nullptr;
    if (fire && fire->currentGun) {
        // Hiding comes before Show, so choosing the gun already in hand leaves it visible.
        fire->currentGun->Hide();
    }
    GunBase& gun = *it->second;
    // The view is loaded the first time a gun is chosen and kept for later switches.
    if (!gun.view) {
        gun.LoadView();
    }
    gun.Show();
    if (fire) {
        fire->currentGun = &gun;
        // The Load reason follows the gun in hand. Switching from a reloading gun to a ready one
        // must remove it, or the ready gun could not fire.
        if (gun.isOnReload()) {
            fire->AddLimit(PlayerFire::LimitReason::Load);
        } else {
            fire->RemoveLimit(PlayerFire::LimitReason::Load);
        }
    }
    OnChangeWeapon();
}

void PlayerWeapon::Reset() {
    for (auto& [type, gun] : gunDic) {
        gun->Reset();
    }
}

void PlayerWeapon::OnDestroy() {
    // The fire control may outlive this component by a hook; it must not keep a gun we free.
    Player* player = Player::Instance();
    if (PlayerFire* fire = player ? player->playerFire.get() : nullptr) {
        for (auto& [type, gun] : gunDic) {
            if (fire->currentGun == gun.get()) {
                fire->currentGun = nullptr;
            }
        }
    }
    for (auto& [type, gun] : gunDic) {
        gun->Dispose();
    }
}

}  // namespace rg::game
