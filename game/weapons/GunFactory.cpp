#include "game/weapons/GunFactory.h"

#include "game/weapons/BuQiang.h"

namespace rg::game {

std::unique_ptr<GunBase> MakeGun(WeaponType type) {
    std::unique_ptr<GunBase> gun;
    switch (type) {
        case WeaponType::BuQiang:
            gun = std::make_unique<BuQiang>();
            break;
        case WeaponType::JiaTeLin:
        case WeaponType::RPG:
            return nullptr;
    }
    gun->Init();
    return gun;
}

}  // namespace rg::game
