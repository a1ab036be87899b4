/*
 * Seats snipers in the balloon, drops it on death and unloads it on arrival.
 */
#include "game/ai/Ballon.h"

#include "engine/core/GameObject.h"
#include "game/ai/BattleAIController.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Ballon, "Ballon") {
    RegisterAIBaseFields(t);
}

void Ballon::TakeAI() {
    Transform* seats = transform().Find("Pos");
    if (!seats) {
        return;
    }
    const std::vector<Transform*> children = seats->children();
    for (Transform* seat : children) {
        Seat(AIType::Sniper, *seat, false);
    }
}

void Ballon::OnDie(HurtType hurtType) {
    VehicleBase::OnDie(hurtType);
    DropWreck();
}

void Ballon::OnGetTarget() {
    // The passengers get off first, because RemoveAI may go on to clear the node.
    TakeDownPassengers();
    BattleAIController::Instance().RemoveAI(*this);
}

}  // namespace rg::game
