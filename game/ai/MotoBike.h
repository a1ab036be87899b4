#pragma once
// A motorbike: a driver at "Pos1" bent over the bars and a sniper at "Pos2" who fights from the
// moving bike once the node's fight begins. Shooting the driver wrecks the bike, and the sniper
// with it; shooting only the sniper leaves the bike running.
#include "game/ai/VehicleBase.h"

namespace rg::game {

class MotoBike : public VehicleBase {
    RG_COMPONENT(MotoBike)
  public:
    /// The wreck's roll about its forward axis, in radians per second.
    static constexpr float kWreckRoll = 3;

    /// The rear passenger.
    Ref<AIBase> sniper;
    /// The driver.
    Ref<AIBase> ai;

    /// Seat the driver ("AI", playing "InMoto") at "Pos1" and the sniper at "Pos2".
    void TakeAI() override;
    /// Create a unit of `type`, seat it at `pos` with its tree as its template sets it.
    AIBase* CreateAI(AIType type, Transform& pos);
    /// The driver died: the bike goes down by Bomb.
    void OnAIPassengerDie();
    /// Start the sniper's tree: it fights from the moving bike.
    void OnAIStart() override;
    /// Both get off; the bike leaves the registry.
    void OnGetTarget() override;
    /// The vehicle death; then the bike is thrown up and tips over.
    void OnDie(HurtType hurtType) override;
};

}  // namespace rg::game
