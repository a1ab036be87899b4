#pragma once
#include <memory>

#include "game/contracts/WeaponType.h"
#include "game/weapons/GunBase.h"

namespace rg::game {

/// Build the gun of `type` from the player data. Throws when the player data has no entry for
/// it or gives it an aim of another kind.
std::unique_ptr<GunBase> MakeGun(WeaponType type);

}  // namespace rg::game
