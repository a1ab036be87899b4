/*
 * Drives a level through routines on the GamePlay host. EnterBattle starts EnterLevelMain, which
 * loads the scene, gathers its markers and sets up node 0 with the player locked; BattleStartLevel
 * then unlocks the player and starts the AI. Win or a passed path node calls ToNextNode, which
 * advances nodeIndex and currentNode together and starts a travel routine, whose movement
 * BattlePlayController performs. OnExitBattle changes levelVisit_, and the travel routines compare
 * it after each wait so that they end with their level. The links must be set before a level is
 * entered.
 */
#include "game/battle/BattleController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/BattlePlayController.h"
#include "game/battle/BattleValueController.h"
#include "game/battle/GamePlay.h"
#include "game/battle/PlayerLoseProgress.h"
#include "game/battle/RunBoxProgress.h"
#include "game/contracts/LevelAISpawner.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/contracts/SaveKeys.h"
#include "game/data/PlayerDataManager.h"
#include "game/scene/SceneStyleController.h"

namespace rg::game::Battle {
namespace {

// Throws at the point of use with the link's name, so a part left unset shows up as a named error
// and not as a null dereference.
template <typename T>
T& Required(const std::shared_ptr<T>& link, const char* name) {
    if (!link) {
        throw std::logic_error(std::string("the battle flow has no ") + name + " link");
    }
    return *link;
}

}  // namespace

IPlayerRig& BattleController::rig() const {
    return Required(links.player, "player rig");
}
IWindows& BattleController::windows() const {
    return Required(links.windows, "windows");
}
IAIRegistry& BattleController::ai() const {
    return Required(links.ai, "AI registry");
}
IWorld& BattleController::world() const {
    return Required(links.world, "world");
}

void BattleController::EnterBattle(GameData::LevelData levelData) {
    // Copy first, then move: the move hands levelData over to the routine, which keeps its own
    // record across its waits.
    currentLevel = levelData;
    GamePlay::Instance().StartRoutine(EnterLevelMain(std::move(levelData)));
}

void BattleController::InitGame() {
    player = &Engine::Current().CreateObject("Player");
    // Call this while the step has its time-scale-1 length. Recorded at scale 0.5, a 0.02 step
    // would be stored as 0.01, and later scaling would start from that.
    fixedUpdateTime = static_cast<float>(Engine::Current().stepLength());
}

void BattleController::InitBattleContent() {
    Engine& engine = Engine::Current();
    GameObject& level = engine.CreateObject("LevelContent");
    GameObject& ais = engine.CreateObject("AIContent", &level.transform());
    GameObject& limits = engine.CreateObject("LimitContent", &level.transform());
    levelContent = &level;
    aiContent = &ais;
    limitContent = &limits;
}

void BattleController::InitBattle() {
    std::vector<LevelNodeSpawner*> nodes = Engine::Current().FindAll<LevelNodeSpawner>();
    // nodeIndex simply counts through this list, so CompareTo decides the order of play. The
    // stable sort keeps markers that compare equal in the order FindAll gave them.
    std::stable_sort(
        nodes.begin(), nodes.end(),
        [](const LevelNodeSpawner* a, const LevelNodeSpawner* b) { return a->CompareTo(*b) < 0; });
    if (nodes.empty()) {
        throw ContentError(currentLevel.sceneName, {}, "",
                           "the level scene has no LevelNodeSpawner marker");
    }
    currentLevel.nodeSpawners.assign(nodes.begin(), nodes.end());
    const std::vector<LevelAISpawner*> spawners = Engine::Current().FindAll<LevelAISpawner>();
    currentLevel.aiSpawners.assign(spawners.begin(), spawners.end());
    StartNode();
}

void BattleController::StartNode() {
    // currentNode has to be set first, since BattlePlayController::InitBattle places the rig, the
    // defended target and the friends by it. That call also makes sure the rig exists, so the
    // player settings come after it.
    currentNode = currentLevel.nodeSpawners.at(static_cast<size_t>(nodeIndex));
    BattlePlayController::Instance().InitBattle();
    IPlayerRig& p = rig();
    p.TakeRifle();
    p.SetChangeNodeLimit(false);
    p.SetLimitMove(false);
    p.SetFireLastBullet(false);
    RaiseNewNodeStart();
    p.ResetHp();
}

void BattleController::BattleStartLevel() {
    // Lifts the move and fire locks that EnterLevelMain set once the level was ready.
    IPlayerRig& p = rig();
    p.SetLimitMove(false);
    p.SetLimitFire(false);
    windows().Open(UI::WinName::PlayUI);
    windows().ToLevelStart();
    p.Reset();
    ai().AIStart();
    BattleValueController::Instance().InitBattle();
}

void BattleController::OnExitBattle() {
    ++levelVisit_;  // the routines of the level being left stop at their next step
    ai().ClearAI();
    // The scene is looked up by the name in currentLevel, so leaving must come before EnterBattle
    // replaces that record. A scene that is not found is skipped.
    if (Scene* scene = Engine::Current().scenes().Find(currentLevel.sceneName)) {
        Engine::Current().scenes().Unload(*scene);
    }
}

void BattleController::Restart() {
    OnExitBattle();
    rig().Reset();
    links.enterLevel(currentLevel.id);
}

void BattleController::EnterNextBattle() {
    OnExitBattle();
    rig().Reset();
    links.enterLevel(NextLevelOf(currentLevel.id));
}

void BattleController::Win() {
    log::Info("GameWin");
    // Of three nodes, index 0 and 1 travel on and index 2 does not. The size is cast before the
    // subtraction, so an empty list gives -1 and not a huge unsigned number.
    if (nodeIndex < static_cast<int>(currentLevel.nodeSpawners.size()) - 1) {
        ToNextNode();
    }
}

void BattleController::ToNextNode() {
    // The node has ended: the frame before its travel closes the fire gate is no final-shot
    // chance at the end node just made current.
    nodeStart = false;
    rig().ResetHp();
    bool leftPath = false;
    if (LevelNodeSpawner* left = currentNode.get()) {
        left->Complete = true;
        leftPath = left->isPath;
    }
    // Checked before nodeIndex changes, so the throw leaves nodeIndex and currentNode in step with
    // each other.
    if (nodeIndex + 1 >= static_cast<int>(currentLevel.nodeSpawners.size())) {
        // Only a path node passes on by itself, so the level's last node is one.
        throw ContentError(currentLevel.sceneName, {}, "",
                           "the level ends on a path node; its last node must be the end node");
    }
    // Index and node are both updated before a routine starts, because MoveToNext takes its
    // destination from currentNode.
    nodeIndex += 1;
    currentNode = currentLevel.nodeSpawners.at(static_cast<size_t>(nodeIndex));
    // Slow motion plays only when a fighting node is left.
    const bool needTimeScale = !leftPath;
    const LevelNodeSpawner* next = currentNode.get();
    if (next && next->isPath) {
        GamePlay::Instance().StartRoutine(ToPathNodeProgress(needTimeScale));
    } else {
        GamePlay::Instance().StartRoutine(ToNextNodeProgress(needTimeScale));
    }
}

void BattleController::OnLose() {
    PlayerLoseProgress().Run();
}

void BattleController::EndLevel() {
    windows().Open(UI::WinName::WinUI);
    Engine::Current().SetTimeScale(1.0);
    Engine::Current().SetStepLength(fixedUpdateTime);
    // What is saved is the level to enter next: winning 100005 stores 100006, and winning 100037
    // stores 100037 again.
    PlayerDataManager::Instance().store().Save(SaveKeys::kLevelProgress,
                                               NextLevelOf(currentLevel.id));
}

// Scales from the recorded length and not from the current one, so repeated calls do not compound:
// 0.02 at scale 0.5 gives 0.01 each time.
void BattleController::SetTimeScale(float scale) {
    Engine& engine = Engine::Current();
    engine.SetTimeScale(scale);
    // Scale 0 gives step length 0, at which the frame loop runs no physics step at all.
    engine.SetStepLength(static_cast<double>(fixedUpdateTime * scale));
}

int BattleController::GetCurrentLevelHp(int pre) const {
    // Level 100005 has the factor 1.5, so a `pre` of 5 becomes 7.5 and is cut to 7.
    const float factor = static_cast<float>(currentLevel.id - 100000) * 0.1f + 1.0f;
    return static_cast<int>(factor * static_cast<float>(pre));
}

int BattleController::SceneStyleOf(int id) {
    // Integer division groups the ids by ten: 100001 to 100010 give 0, 100011 to 100020 give 1,
    // and 100021 is back at 0.
    return ((id - firstLevelId) / 10) % 2;
}

Routine BattleController::EnterLevelMain(GameData::LevelData levelData) {
    currentNode.Reset();
    nodeIndex = 0;
    // The scene must be in place before the next steps, because InitBattle finds the node and AI
    // markers by searching the engine's objects.
    co_await OpenScene(levelData.sceneName);
    InitBattleContent();
    InitBattle();
    // StartNode, run by InitBattle, has just lifted the move limit, so the locks must come after
    // it. They keep the player still behind the main menu until BattleStartLevel.
    rig().SetLimitMove(true);
    rig().SetLimitFire(true);
    SceneStyleController::Instance().ChangeSceneStyle(SceneStyleOf(levelData.id));
    windows().Open(UI::WinName::MainUI);
    ai().InitBattle();
}

Routine BattleController::OpenScene(std::string sceneName) {
    Engine& engine = Engine::Current();
    auto load = engine.scenes().LoadAdditiveAsync(sceneName);
    co_await WaitLoad(load);
    // An error text or a missing scene each count as failure, so the pointer used below is not
    // null.
    if (!load->error.empty() || !load->scene) {
        throw ContentError(sceneName, {}, "", "the level scene did not load: " + load->error);
    }
    Scene* scene = load->scene;
    co_await WaitUntil{[scene] { return scene->isLoaded(); }};
    engine.scenes().SetActiveScene(*scene);
}

// The death check comes before any change, so a refused travel sets no locks and leaves the AI as
// it is.
bool BattleController::BeginTravel() {
    if (rig().isDie()) {
        return false;
    }
    nodeStart = false;
    rig().SetChangeNodeLimit(true);
    rig().SetLimitMove(true);
    ai().InitBattle();
    return true;
}

Routine BattleController::ToPathNodeProgress(bool needTimeScale) {
    // Taken before the first wait. The level may be left during a wait, and going on afterwards
    // would act on the next level's node and rig.
    const uint64_t visit = levelVisit_;
    co_await NextFrame{};
    if (WasLeft(visit) || !BeginTravel()) {
        co_return;
    }
    co_await BattlePlayController::Instance().MoveToNext(needTimeScale);
    if (WasLeft(visit)) {
        co_return;
    }
    ai().AIStart();
    const LevelNodeSpawner* node = currentNode.get();
    // ToNextNode starts a routine of its own, so several path nodes in a row are travelled as a
    // chain, without slow motion because the node left is a path.
    if (node && node->isPath) {
        // Passed through: fire and view stay locked and no new node is announced.
        ToNextNode();
    }
}

Routine BattleController::ToNextNodeProgress(bool needTimeScale) {
    const uint64_t visit = levelVisit_;
    co_await NextFrame{};
    if (WasLeft(visit) || !BeginTravel()) {
        co_return;
    }
    co_await BattlePlayController::Instance().MoveToNext(needTimeScale);
    if (WasLeft(visit)) {
        co_return;
    }
    ai().AIStart();
    const LevelNodeSpawner* node = currentNode.get();
    const bool isEnd = node && node->isEnd;
    // The end node keeps the node-change and move limits set by BeginTravel and hands over to
    // RunBoxProgress; a fighting node lifts both.
    if (isEnd) {
        rig().SetLimitMove(true);
        RunBoxProgress().Run();
    } else {
        rig().SetChangeNodeLimit(false);
        rig().SetLimitMove(false);
    }
    // Set before the event is raised, so that listeners already see the node as started.
    nodeStart = true;
    if (isEnd) {
        windows().ToLevelEnd();
    }
    RaiseNewNodeStart();
}

void BattleController::RaiseNewNodeStart() {
    if (!OnNewNodeStart.empty()) {
        OnNewNodeStart();
    }
}

}  // namespace rg::game::Battle
