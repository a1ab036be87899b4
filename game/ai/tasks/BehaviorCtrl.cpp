/*
 * Finds the unit's tree component once, at construction, and swaps its tree by building a path
 * from the enum name, so CloseEnemy loads "BehaviorTree/CloseEnemy".
 */
#include "game/ai/tasks/BehaviorCtrl.h"

#include <string>

#include "engine/bt/BehaviorTree.h"
#include "engine/core/GameObject.h"
#include "game/ai/AIBase.h"

namespace rg::game {

BehaviorCtrl::BehaviorCtrl(AIBase& parent)
    : owner(&parent), behaviorTree(parent.gameObject().GetComponent<BehaviorTree>()) {}

bool BehaviorCtrl::SwitchBT(BehaviorName name) {
    BehaviorTree* tree = behaviorTree.get();
    if (!tree) {
        return false;
    }
    return tree->SetExternalTree("BehaviorTree/" + std::string(BehaviorNameOf(name)));
}

}  // namespace rg::game
