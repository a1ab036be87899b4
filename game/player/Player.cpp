/*
 * Keeps the player's health and passes requests from guns on to the rig's other components. Links
 * to those components may be empty, in which case a request does nothing or returns null. Health
 * changes report hurt and loss through the optional RigLinks callbacks.
 */
#include "game/player/Player.h"

#include "engine/core/Engine.h"
#include "game/effects/CameraShake.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/player/PlayerWeapon.h"
#include "game/scene/GameSounds.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Player, "Player") {
    t.Field("playerViewMove", &Player::playerViewMove);
    t.Field("playerFire", &Player::playerFire);
    t.Field("playerWeapon", &Player::playerWeapon);
    t.Field("cameraShake", &Player::cameraShake);
}

void Player::OnCreate() {
    instance_ = Ref<Player>(this);
}

GunBase* Player::gunInHand() const {
    const PlayerFire* fire = playerFire.get();
    return fire ? fire->currentGun : nullptr;
}

void Player::SetReloadLimit(bool on) {
    if (PlayerFire* fire = playerFire.get()) {
        if (on) {
            fire->AddLimit(PlayerFire::LimitReason::Load);
        } else {
            fire->RemoveLimit(PlayerFire::LimitReason::Load);
        }
    }
}

void Player::ShakeCamera(float strength) {
    if (CameraShake* shake = cameraShake.get()) {
        shake->Shake(strength);
    }
}

IViewKick* Player::viewKick() const {
    return playerViewMove.get();
}

void Player::ChangeHp(int value) {
    if (isDie) {
        return;
    }
    const RigLinks* links = RigLinks::Of(engine());
    if (value < 0) {
        PlaySound("hurt");
    }
    // The hurt callback runs before the subtraction, so it still sees the old health.
    if (value < 0 && links && links->onHurt) {
        links->onHurt();
    }
    hp += value;
    // From 10, a hit of -10 leaves 0 and the player lives; a further -1 kills. isDie is set before
    // onLose, so damage dealt inside that callback is ignored.
    if (hp < 0) {
        hp = 0;
        isDie = true;
        if (links && links->onLose) {
            links->onLose();
        }
    }
}

void Player::Reset() {
    if (PlayerWeapon* weapon = playerWeapon.get()) {
        weapon->Reset();
    }
    isDie = false;
}

}  // namespace rg::game
