#pragma once
// A car: it drives its path on the navigation mesh with a squad seated inside. On arrival it
// parks as a navigation obstacle, its passengers step out 2 m to their own side onto the car's
// ground level, and it leaves the registry, so an empty parked car never holds a node. A car
// that dies jumps and rolls over to one side.
#include "game/ai/VehicleBase.h"

namespace rg::game {

class CarBase : public VehicleBase {
    RG_COMPONENT(CarBase)
  public:
    /// How far a passenger steps out to its side, in meters.
    static constexpr float kStepOut = 2;
    /// The wreck's roll about its forward axis, in radians per second.
    static constexpr float kWreckRoll = 40;

    /// Park as an obstacle, let the passengers out and leave the registry.
    void OnGetTarget() override;
    /// Each passenger, last to first, steps 2 m out to its side at the car's height and gets off.
    void TakeDownPassengers() override;
    /// The vehicle death; then the wreck jumps and rolls.
    void OnDie(HurtType hurtType) override;
};

}  // namespace rg::game
