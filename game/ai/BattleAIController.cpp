/*
 * Keeps the units of the running level in one list and ties spawning, the start of behaviour and
 * node clearing to it. InitBattle counts and starts one routine per spawner of the current node;
 * the routine creates units through CreateAI, which registers them, and lowers the count when it
 * ends. RemoveAI reads both the list and that count to tell whether the last enemy is gone, and
 * ClearNode then halts the friends and reports the win.
 */
#include "game/ai/BattleAIController.h"

#include <algorithm>

#include "engine/bt/BehaviorTree.h"
#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIMoveBase.h"
#include "game/ai/AIPig.h"
#include "game/ai/VehicleBase.h"
#include "game/contracts/AITypeName.h"

namespace rg::game {

void BattleAIController::AddAI(AIBase& ai) {
    // RemoveAI compares this stamp with the current node, so a unit left over from another node
    // cannot clear the present one.
    ai.nodeIndex = links ? links->nodeIndex() : 0;
    list.emplace_back(&ai);
}

AIBase* BattleAIController::CreateAI(AIType aiType) {
    const std::string path = AITemplatePath(aiType);
    Engine& engine = Engine::Current();
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        log::Error("no resource service to create the unit \"{}\"", path);
        return nullptr;
    }
    GameObject* made = nullptr;
    try {
        made = &Instantiate(*resources->LoadTemplate(path), links ? links->aiContent() : nullptr);
    } catch (const ContentError& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
    auto* ai = made->GetComponent<AIBase>();
    if (!ai) {
        log::Error("the unit template \"{}\" has no AIBase on its root", path);
        // The object already exists at this point, so it is destroyed rather than left in the
        // level without a registry entry.
        engine.Destroy(*made);
        return nullptr;
    }
    AddAI(*ai);
    return ai;
}

bool BattleAIController::Contains(const AIBase& ai) const {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<AIBase>& r) { return r.get() == &ai; });
}

void BattleAIController::RemoveAI(AIBase& ai) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Ref<AIBase>& r) { return r.get() == &ai; });
    if (it == list.end()) {
        return;  // not registered (any more): no second clear check
    }
    // Erased before the scan below, so the leaving unit is not counted as an enemy still holding
    // the node.
    list.erase(it);
    // A spawn routine that has not finished may still bring units: with spawnerRemain at 1, losing
    // the sole enemy on the field does not clear the node.
    if (ai.aiCamp == AICamp::Friend || spawnerRemain != 0) {
        return;
    }
    if (links && ai.nodeIndex != links->nodeIndex()) {
        return;
    }
    const bool enemyLeft = std::any_of(list.begin(), list.end(), [](const Ref<AIBase>& r) {
        const AIBase* u = r.get();
        return u && u->aiCamp == AICamp::Enemy && !u->isDie();
    });
    if (enemyLeft) {
        return;
    }
    ClearNode();
}

void BattleAIController::ClearNode() {
    Engine& engine = Engine::Current();
    // Walks a copy, so a unit that leaves the list during these calls cannot invalidate the loop.
    for (const Ref<AIBase>& ref : std::vector<Ref<AIBase>>(list)) {
        AIBase* unit = ref.get();
        if (!unit || unit->aiCamp != AICamp::Friend || unit->isDie()) {
            continue;
        }
        if (AIMoveBase* move = unit->aiMove.get()) {
            move->StopMove();
        }
        if (BehaviorTree* tree = unit->behaviorTree()) {
            tree->DisableTree();
        }
        // The callback runs up to a second later, so it holds a handle and looks the unit up
        // again. Each friend draws its own delay, which makes the pigs turn at different moments;
        // for friends that are not pigs the callback does nothing.
        Ref<AIBase> friendUnit = ref;
        engine.timers().After(engine.random().Range(0.0f, 1.0f), [friendUnit] {
            AIBase* u = friendUnit.get();
            if (u && !u->isDestroyed) {
                if (auto* pig = dynamic_cast<AIPig*>(u)) {
                    pig->ChangeToCoin();
                }
            }
        });
    }
    // The win does not wait for the coin timers started above.
    if (links && !links->playerIsDie()) {
        links->Win();
    }
}

AIBase* BattleAIController::GetEnemy(const AIBase& ai) const {
    for (const Ref<AIBase>& ref : list) {
        AIBase* unit = ref.get();
        // Registration order decides, not distance. A unit of camp None is never returned, though
        // one that asks can be given a unit of another camp.
        if (unit && !unit->isDie() && unit->aiCamp != ai.aiCamp && unit->aiCamp != AICamp::None) {
            return unit;
        }
    }
    return nullptr;
}

void BattleAIController::RemoveAllPig() {
    // Counting down keeps the remaining indices valid when a pig leaves the list: removing entry 2
    // of three leaves 1 and 0 in place. Should one call remove several entries, the size check
    // skips indices now past the end.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) {
            continue;
        }
        if (auto* pig = dynamic_cast<AIPig*>(list[i].get())) {
            pig->ChangeToCoin();
        }
    }
}

void BattleAIController::ClearAI() {
    list.clear();
}

void BattleAIController::AIStart() {
    // A unit's OnAIStart may take it out of the list: walk from the end.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) {
            continue;
        }
        AIBase* unit = list[i].get();
        if (!unit || unit->isDie()) {
            continue;
        }
        // A unit seated in a vehicle does not get its tree enabled here, but its OnAIStart still
        // runs.
        if (!unit->vehicle.get()) {
            if (BehaviorTree* tree = unit->behaviorTree()) {
                tree->EnableTree();
            }
        }
        unit->OnAIStart();
    }
}

void BattleAIController::InitBattle() {
    if (!links) {
        log::Error("the AI registry has no battle to spawn for");
        return;
    }
    const int node = links->nodeIndex();
    for (AISpawnOrder& spawner : links->spawners()) {
        if (spawner.nodeIndex != node) {
            continue;
        }
        // Counted before the routine starts, so the node cannot be cleared while the spawner is
        // still waiting out its delay.
        ++spawnerRemain;
        links->routineHost().StartRoutine(StartSpawn(std::move(spawner)));
    }
}

Routine BattleAIController::StartSpawn(AISpawnOrder aiSpawner) {
    return Spawn(std::move(aiSpawner), true);
}

Routine BattleAIController::StartCarSpawn(AISpawnOrder aiSpawner) {
    return Spawn(std::move(aiSpawner), false);
}

// The order is taken by value because a coroutine keeps its own copy of such a parameter across
// the wait, when the caller's object may be gone.
Routine BattleAIController::Spawn(AISpawnOrder aiSpawner, bool startDelayed) {
    // The delay is waited once, not per unit: a delay of 5 with aiCount 3 gives three units
    // together after 5 s.
    co_await WaitSeconds{aiSpawner.delay};
    for (int i = 0; i < aiSpawner.aiCount; ++i) {
        AIBase* ai = CreateAI(aiSpawner);
        if (!ai) {
            continue;
        }
        ai->aIMovePathData = aiSpawner.aiMovePathData;
        // Units made without a delay leave their trees to AIStart; a delayed one may arrive after
        // that call, so its tree is switched on here.
        if (startDelayed && aiSpawner.delay > 0) {
            if (BehaviorTree* tree = ai->behaviorTree()) {
                tree->SetStartWhenEnabled(true);
                tree->EnableTree();
            }
        }
    }
    // Whoever starts this routine must have raised the count first, as InitBattle does.
    --spawnerRemain;
}

}  // namespace rg::game
