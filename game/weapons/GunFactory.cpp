/*
 * Maps a weapon type to its concrete gun and returns it initialised, owned by the caller.
 */
#include "game/weapons/GunFactory.h"

#include "game/weapons/BuQiang.h"
#include "game/weapons/JiaTeLin.h"
#include "game/weapons/RPG.h"

namespace rg::game {

std::unique_ptr<GunBase> MakeGun(WeaponType type) {
    std::unique_ptr<GunBase> gun;
    switch (type) {
        case WeaponType::BuQiang:
            gun = std::make_unique<BuQiang>();
            break;
        case WeaponType::JiaTeLin:
            gun = std::make_unique<JiaTeLin>();
            break;
        case WeaponType::RPG:
            gun = std::make_unique<RPG>();
            break;
    }
    // Init asks the virtual Type(), so it needs the finished object; if it throws, `gun` frees it.
    gun->Init();
    return gun;
}

}  // namespace rg::game
