/*
 * Carries one sniper from first frame to arrival or death. TakeAI must have seated it before
 * OnAIStart runs, because an unset sniper is passed over and its tree is not started there. The
 * sniper has its own registry entry, made when it was seated.
 */
#include "game/ai/Helicopter.h"

#include "engine/bt/BehaviorTree.h"
#include "engine/core/GameObject.h"
#include "game/ai/BattleAIController.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Helicopter, "Helicopter") {
    RegisterAIBaseFields(t);
}

void Helicopter::TakeAI() {
    if (Transform* seat = transform().Find("Pos")) {
        sniper = Ref<AIBase>(Seat(AIType::Sniper, *seat, false));
    }
}

void Helicopter::OnAIStart() {
    VehicleBase::OnAIStart();
    if (AIBase* s = sniper.get()) {
        if (BehaviorTree* tree = s->behaviorTree()) {
            tree->EnableTree();
        }
    }
    // The registry starts its units last entry first, so leaving the list here shifts only entries
    // already visited.
    BattleAIController::Instance().RemoveAI(*this);
}

void Helicopter::OnDie(HurtType hurtType) {
    VehicleBase::OnDie(hurtType);
    DropWreck();
}

void Helicopter::OnGetTarget() {
    TakeDownPassengers();
}

}  // namespace rg::game
