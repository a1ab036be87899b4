/*
 * Tracks one hold at a time and forwards its phases to the gun in hand while the gate is open.
 * Each frame repeats the hold step until a release. Closing the gate goes through the same release
 * path as the player's own.
 */
#include "game/player/PlayerFire.h"

#include "engine/core/Engine.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {

RG_REGISTER_COMPONENT(PlayerFire, "PlayerFire") {}

void PlayerFire::SetLimitFire(bool limit) {
    if (limit && !m_limitFire && isHold) {
        OnCancelHold();
    }
    m_limitFire = limit;
}

void PlayerFire::AddLimit(LimitReason reason) {
    limitReason.insert(reason);
    // The release must come before the gate closes, because OnCancelHold returns at once when it
    // is closed.
    if (!m_limitFire && isHold) {
        OnCancelHold();
    }
    m_limitFire = true;
}

void PlayerFire::RemoveLimit(LimitReason reason) {
    limitReason.erase(reason);
    if (limitReason.empty()) {
        m_limitFire = false;
    }
}

void PlayerFire::StartHold() {
    if (m_limitFire || !currentGun) {
        return;
    }
    currentGun->OnStartHold();
    isHold = true;
}

void PlayerFire::OnHold() {
    if (!m_limitFire && isHold && currentGun) {
        currentGun->OnHold();
    }
}

void PlayerFire::OnCancelHold() {
    if (m_limitFire || !isHold) {
        return;
    }
    const RigLinks* links = RigLinks::Of(engine());
    const bool atStartedEnd = links && links->atStartedEndNode && links->atStartedEndNode();
    if (!fireLastBullet && atStartedEnd) {
        // The hold goes on: the gun keeps aiming and the next release ends it normally.
        fireLastBullet = true;
        if (currentGun) {
            currentGun->FireSlowBullet();
        }
        return;
    }
    // Cleared before the gun is told, so a limit added during CancelHold does not release the hold
    // a second time.
    isHold = false;
    if (currentGun) {
        currentGun->CancelHold();
    }
}

void PlayerFire::OnFrame() {
    if (isHold) {
        OnHold();
    }
}

}  // namespace rg::game
