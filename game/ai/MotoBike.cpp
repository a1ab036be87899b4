/*
 * Ties the bike's fate to its driver. TakeAI seats both riders and hooks the driver's death, which
 * leads through OnAIPassengerDie to the bike's own death and the thrown wreck. The base death in
 * turn kills the riders still seated. OnAIStart wakes only the sniper's tree.
 */
#include "game/ai/MotoBike.h"

#include "engine/anim/AnimationController.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "game/ai/BattleAIController.h"

namespace rg::game {

RG_REGISTER_COMPONENT(MotoBike, "MotoBike") {
    RegisterAIBaseFields(t);
}

namespace {

void EnableTreeOf(const Ref<AIBase>& unit) {
    if (AIBase* u = unit.get()) {
        if (BehaviorTree* tree = u->behaviorTree()) {
            tree->EnableTree();
        }
    }
}

}  // namespace

AIBase* MotoBike::CreateAI(AIType type, Transform& pos) {
    return Seat(type, pos, false);
}

void MotoBike::TakeAI() {
    // A missing seat leaves out just its own rider; without "Pos1" there is no driver and so no
    // death hook either.
    Transform* front = transform().Find("Pos1");
    Transform* back = transform().Find("Pos2");
    if (front) {
        ai = Ref<AIBase>(CreateAI(AIType::AI, *front));
    }
    if (back) {
        sniper = Ref<AIBase>(CreateAI(AIType::Sniper, *back));
    }
    if (AIBase* driver = ai.get()) {
        // The driver's own first frame has not found its animator yet: play on it directly.
        if (auto* anim = driver->gameObject().GetComponentInChildren<AnimationController>()) {
            anim->Play("InMoto");
        }
        // Held weakly: the bike may be gone before its driver.
        driver->onAIDie.Add(this, 0, [bike = Ref<MotoBike>(this)] {
            if (MotoBike* b = bike.get()) {
                b->OnAIPassengerDie();
            }
        });
    }
}

void MotoBike::OnAIPassengerDie() {
    // The base death hands its hurt type on to the riders, so a seated sniper dies by Bomb too,
    // whatever killed the driver.
    ForceDie(HurtType::Bomb);
}

void MotoBike::OnAIStart() {
    VehicleBase::OnAIStart();
    EnableTreeOf(sniper);
}

void MotoBike::OnGetTarget() {
    StopEngine();
    TakeDownPassengers();
    // The riders hold registry entries of their own from Seat, so they stay listed after the bike
    // has left.
    BattleAIController::Instance().RemoveAI(*this);
}

void MotoBike::OnDie(HurtType hurtType) {
    VehicleBase::OnDie(hurtType);
    if (auto* agent = gameObject().GetComponent<NavAgent>()) {
        agent->SetEnabled(false);
    }
    // This roll lies below kMaxWreckRoll, so it is used as it is.
    ThrowWreck(kWreckRoll);
}

}  // namespace rg::game
