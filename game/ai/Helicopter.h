#pragma once
// A helicopter with one sniper in its open door ("Pos"). It leaves the registry when the node's
// fight begins, so it never holds a node: the node is cleared once its sniper is dead, even while
// it still flies.
#include "game/ai/VehicleBase.h"

namespace rg::game {

class Helicopter : public VehicleBase {
    RG_COMPONENT(Helicopter)
  public:
    /// The passenger.
    Ref<AIBase> sniper;

    /// Seat one sniper at "Pos" itself, its tree as its template sets it.
    void TakeAI() override;
    /// Start the sniper's tree and leave the registry.
    void OnAIStart() override;
    /// The sniper gets off.
    void OnGetTarget() override;
    /// The vehicle death; then the wreck falls out of the sky.
    void OnDie(HurtType hurtType) override;
};

}  // namespace rg::game
