#pragma once
// The Gatling's model ("Weapon/JiaTeLin"): the muzzle and the barrel cluster the gun spins.
#include "game/weapons/GunView.h"

namespace rg::game {

class JiaTeLinView : public GunView {
    RG_COMPONENT(JiaTeLinView)

  public:
    /// The barrel cluster, turned about its own x axis as the barrel spins.
    ObjectRef QiangGuan;
};

}  // namespace rg::game
