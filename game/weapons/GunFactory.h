#pragma once
#include <memory>

#include "game/data/WeaponType.h"
#include "game/weapons/GunBase.h"

namespace rg::game {

/// Build the gun of `type` from the player data, or return null for a weapon this build has no
/// gun for yet. Throws when the player data has no entry for it.
std::unique_ptr<GunBase> MakeGun(WeaponType type);

}  // namespace rg::game
