#pragma once
// A stand-in for a magazine weapon (the rifle never reloads): the gun core as it is, with a
// bare model instead of a template and no crosshair.
#include <memory>

#include "engine/core/Engine.h"
#include "game/player/Player.h"
#include "game/weapons/AimBase.h"
#include "game/weapons/GunBaseT.h"

namespace rg::test {

class StandInAim : public game::AimBase {
  public:
    game::WeaponType weaponType() const override { return game::WeaponType::JiaTeLin; }
};
[[maybe_unused]] inline const bool kStandInAim =
    game::AimBase::RegisterKind("StandInAim", [] { return std::make_unique<StandInAim>(); });

class MagazineGun : public game::GunBaseT<StandInAim> {
  public:
    game::WeaponType Type() const override { return game::WeaponType::JiaTeLin; }
    void LoadView() override {
        GameObject& model =
            Engine::Current().CreateObject("Magazine", &game::Player::Instance()->transform());
        view = Ref<game::GunView>(&model.AddComponent<game::GunView>());
        view->owner = this;
        SubscribeFrameStep();
    }
};

}  // namespace rg::test
