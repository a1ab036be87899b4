/*
 * Passes the battle flow's calls to the single BattleAIController, and carries out the operations
 * on friends itself. Those work on a list of living friends gathered afresh for each call, so dead
 * units and other camps are left alone.
 */
#include "game/ai/AIRegistryLink.h"

#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/tasks/BehaviorCtrl.h"

namespace rg::game {
namespace {

BattleAIController& Registry() {
    return BattleAIController::Instance();
}

/// Return the live friendly units of the list, in list order.
std::vector<AIBase*> Friends() {
    // A separate list of pointers, so callers can remove units from the registry while looping;
    // use it at once, as the pointers do not track destruction.
    std::vector<AIBase*> out;
    for (const Ref<AIBase>& ref : Registry().list) {
        AIBase* unit = ref.get();
        if (unit && unit->aiCamp == AICamp::Friend && !unit->isDie()) {
            out.push_back(unit);
        }
    }
    return out;
}

}  // namespace

void AIRegistryLink::ClearAI() {
    Registry().ClearAI();
}

void AIRegistryLink::InitBattle() {
    Registry().InitBattle();
}

void AIRegistryLink::AIStart() {
    Registry().AIStart();
}

void AIRegistryLink::RemoveAllPig() {
    Registry().RemoveAllPig();
}

void AIRegistryLink::DestroyFriends() {
    std::vector<AIBase*> friends = Friends();
    for (auto it = friends.rbegin(); it != friends.rend(); ++it) {
        (*it)->DestroyAI();
    }
}

void AIRegistryLink::CreatePig() {
    // The created unit is not returned; a failure is only logged by CreateAI.
    Registry().CreateAI(AIType::AIPig);
}

std::vector<Transform*> AIRegistryLink::LiveFriends() {
    std::vector<Transform*> out;
    for (AIBase* unit : Friends()) {
        out.push_back(&unit->transform());
    }
    return out;
}

void AIRegistryLink::SwitchFriendsToWin() {
    for (AIBase* unit : Friends()) {
        unit->behaviorCtrl().SwitchBT(BehaviorName::FriendWin);
    }
}

}  // namespace rg::game
