#pragma once
// The battle flow's view of the AI registry: the operations the battle and placement
// controllers call, carried out on BattleAIController and its friendly units.
#include "game/contracts/BattleLinks.h"

namespace rg::game {

class AIRegistryLink : public Battle::IAIRegistry {
  public:
    void ClearAI() override;
    void InitBattle() override;
    void AIStart() override;
    void RemoveAllPig() override;
    /// Remove and destroy every friendly unit of the list, last to first.
    void DestroyFriends() override;
    /// Create one pig from "AI/AIPig".
    void CreatePig() override;
    std::vector<Transform*> LiveFriends() override;
    /// Give every live friend the tree "BehaviorTree/FriendWin".
    void SwitchFriendsToWin() override;
};

}  // namespace rg::game
