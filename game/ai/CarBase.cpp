/*
 * Ends a car's drive in one of two ways. On arrival it swaps the agent for the obstacle, puts the
 * passengers down beside the car and then deregisters. On death the vehicle base kills whoever is
 * still seated before both navigation components go off and the wreck is thrown.
 */
#include "game/ai/CarBase.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "game/ai/BattleAIController.h"

namespace rg::game {

RG_REGISTER_COMPONENT(CarBase, "CarBase") {
    RegisterAIBaseFields(t);
}

void CarBase::OnGetTarget() {
    if (auto* agent = gameObject().GetComponent<NavAgent>()) {
        agent->SetEnabled(false);
    }
    if (auto* obstacle = gameObject().GetComponent<NavObstacle>()) {
        obstacle->SetEnabled(true);
    }
    StopEngine();
    TakeDownPassengers();
    BattleAIController::Instance().RemoveAI(*this);
}

void CarBase::TakeDownPassengers() {
    const Vec3 right = transform().right();
    const float height = transform().position().y;
    const std::vector<AIBase*> seated = Passengers();
    for (auto it = seated.rbegin(); it != seated.rend(); ++it) {
        Transform& passenger = (*it)->transform();
        // The sign of the passenger's x in the car's own space picks the side: x = -0.4 steps 2 m
        // against right, while x = 0 counts as the right side.
        const float side = transform().InverseTransformPoint(passenger.position()).x < 0 ? -1 : 1;
        Vec3 at = passenger.position() + side * kStepOut * right;
        // On a tilted car the step along right also changes the height, so y is overwritten after
        // it.
        at.y = height;
        passenger.SetPosition(at);
        (*it)->TakeDown();
    }
}

void CarBase::OnDie(HurtType hurtType) {
    VehicleBase::OnDie(hurtType);
    // A car shot while driving still has its agent, which would hold the wreck on the mesh.
    if (auto* agent = gameObject().GetComponent<NavAgent>()) {
        agent->SetEnabled(false);
    }
    // Undoes what OnGetTarget switched on, for a car that dies after it has parked.
    if (auto* obstacle = gameObject().GetComponent<NavObstacle>()) {
        obstacle->SetEnabled(false);
    }
    // The roll asked for is above kMaxWreckRoll, so raising kWreckRoll alone changes nothing.
    ThrowWreck(kWreckRoll);
}

}  // namespace rg::game
