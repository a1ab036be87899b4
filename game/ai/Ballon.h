#pragma once
// A balloon: it drifts along its path with a sniper at each child of "Pos" in its basket. On
// arrival the snipers get off (and start fighting) and the balloon leaves the registry.
#include "game/ai/VehicleBase.h"

namespace rg::game {

class Ballon : public VehicleBase {
    RG_COMPONENT(Ballon)
  public:
    /// Seat one sniper at each child of "Pos", their trees as their template sets them.
    void TakeAI() override;
    /// The snipers get off; the balloon leaves the registry.
    void OnGetTarget() override;
    /// The vehicle death; then the balloon falls.
    void OnDie(HurtType hurtType) override;
};

}  // namespace rg::game
