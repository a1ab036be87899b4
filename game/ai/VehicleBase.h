#pragma once
// A unit that carries other units. At its first frame it seats its passengers (TakeAI); when its
// tree reports arrival (OnGetTarget) they get off; when it dies they die with it. A bomb hit is
// fatal to any vehicle. The concrete vehicles refine seating and arrival.
#include <vector>

#include "game/ai/AIBase.h"

namespace rg::game {

class VehicleBase : public AIBase {
    RG_COMPONENT(VehicleBase)
  public:
    /// Fastest roll a wreck is given, in radians per second: it tips onto its side in its jump.
    static constexpr float kMaxWreckRoll = 6;

    /// The units seated now, in seating order.
    std::vector<Ref<AIBase>> passengerList;

    /// The vehicle has arrived: nothing in the base.
    virtual void OnGetTarget() {}
    /// Seat one "AI" unit at each child of the seat group "Pos".
    virtual void TakeAI();
    /// Forget `ai` as a passenger (it is getting off).
    void PassengerTakeDown(AIBase& ai);
    /// Let every passenger off, last to first.
    virtual void TakeDownPassengers();
    /// Return a two-point path from the world origin (range 0) to the player (range 3).
    GameData::AIMovePathData SpanwnAIMovePathData() const;

    using AIBase::Hurt;
    /// The base damage; a Bomb hit then kills the vehicle whatever its hit points.
    void Hurt(float value, Collider* collider, Vec3 hitDir, HurtType hurtType) override;
    /// The base death (no kill tip), then every passenger, last to first, dies the same way.
    void OnDie(HurtType hurtType) override;

  protected:
    void OnFirstFrame() override;
    /// Create a unit of `type`, seat it at `seat` and register it as a passenger.
    AIBase* Seat(AIType type, Transform& seat, bool disableBehavior);
    /// Return the passengers as they are now, so a walk may let them get off or die.
    std::vector<AIBase*> Passengers() const;
    /// Throw the wreck up by 5 m/s and roll it about its forward axis by `roll` rad/s (at most
    /// kMaxWreckRoll), to a random side (the rigid body turns dynamic).
    void ThrowWreck(float roll);
    /// Let the wreck fall: its rigid body turns dynamic.
    void DropWreck();
    /// Silence the engine or rotor loop (a parked or wrecked vehicle).
    void StopEngine();
};

}  // namespace rg::game
