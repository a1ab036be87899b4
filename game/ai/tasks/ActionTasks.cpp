/*
 * Each task acts once in OnStart, after the start of MAction, and all but PlayAnim then succeed at
 * their first tick. When the unit or battle is missing, or the unit is of another type, the action
 * is skipped but the task still ends in the same way, so the tree is not held up.
 */
#include "game/ai/tasks/ActionTasks.h"

#include "engine/bt/TaskRegistry.h"
#include "engine/content/ValueRanges.h"
#include "engine/core/GameObject.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIPig.h"
#include "game/ai/VehicleBase.h"
#include "game/contracts/IAIBattle.h"

namespace rg::game {

RG_REGISTER_TASK(BoomSelf, "BoomSelf") {
    t.Field("ExploreObj", &BoomSelf::ExploreObj);
}
RG_REGISTER_TASK(CarTakeDown, "CarTakeDown") {
    t.Field("timer", &CarTakeDown::timer, 0.0f, ranges::kMaxSeconds);
}
RG_REGISTER_TASK(ChangeToCoin, "ChangeToCoin") {}
RG_REGISTER_TASK(PlayAnim, "PlayAnim") {
    t.Field("animName", &PlayAnim::animName);
    t.Field("timer", &PlayAnim::timer, 0.0f, ranges::kMaxSeconds);
    t.Field("loop", &PlayAnim::loop);
}

void BoomSelf::OnStart() {
    MAction::OnStart();
    if (IAIBattle* links = AIBase::battle()) {
        links->SetOffCarriedExplosive(owner());
    }
}

void CarTakeDown::OnStart() {
    MAction::OnStart();
    if (auto* vehicle = dynamic_cast<VehicleBase*>(unit())) {
        vehicle->OnGetTarget();
    }
}

void ChangeToCoin::OnStart() {
    MAction::OnStart();
    if (auto* pig = dynamic_cast<AIPig*>(unit())) {
        pig->ChangeToCoin();
    }
}

void PlayAnim::OnStart() {
    MAction::OnStart();
    if (AIBase* u = unit()) {
        u->PlayAnim(animName);
    }
}

TaskStatus PlayAnim::OnTick() {
    // With a timer of 1 and ticks of 0.4 s the sums are 0.4, 0.8 and 1.2, so the third tick
    // succeeds; a sum equal to the timer still counts as running.
    time += static_cast<float>(deltaTime());
    if (time <= timer || loop) {
        return TaskStatus::Running;
    }
    return TaskStatus::Success;
}

}  // namespace rg::game
