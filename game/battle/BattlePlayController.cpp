/*
 * Sets up what surrounds a node (the player rig, the defended target and the friend units) and
 * moves the rig between nodes. InitBattle does this at once for the first node; MoveToNext removes
 * the old target, plays a tween sequence and sets up again on arrival at a node that is not a
 * path. BattleController must have set currentNode beforehand, since both read it. The target is
 * made before the friends because their formation is built on its pose. The travels_ counter tells
 * a waiting routine whether a newer travel has replaced it.
 */
#include "game/battle/BattlePlayController.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Tween.h"
#include "engine/tween/WaitTween.h"
#include "game/battle/BattleController.h"
#include "game/battle/CurveEase.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/core/Config.h"
#include "game/scene/GameSounds.h"

namespace rg::game::Battle {
namespace {

/// Below this distance (units) two points give no direction to look along.
constexpr float kMinLookDistance = 1e-4f;

// The reference is good only while the marker lives, so code that waits in between has to hold a
// Ref as well.
LevelNodeSpawner& CurrentNode() {
    LevelNodeSpawner* node = BattleController::Instance().currentNode.get();
    if (!node) {
        throw std::logic_error("the battle has no current node");
    }
    return *node;
}

Transform& CurrentNodeTransform() {
    return CurrentNode().transform();
}

// Drops pitch and roll, so the defended target stands upright even when the node marker is tilted.
Quat YawOnly(const Quat& rotation) {
    return QuatFromEuler(Vec3(0, EulerFromQuat(rotation).y, 0));
}

}  // namespace

Vec3 FriendSlot(int k, const Vec3& targetPosition, const Vec3& targetForward,
                const Vec3& targetRight) {
    // Rows of four stand 1.5 units apart, the first 1.5 behind the target. For k = 5, row 1 and
    // column 1 give back = 3 and side = -1, which is 3 behind and 1 to the right.
    const int row = k / 4;
    const int column = k % 4;
    const float back = static_cast<float>(row + 1) * 1.5f;
    const float side = static_cast<float>(column * 2 - 3);
    return targetPosition - back * targetForward - side * targetRight;
}

void BattlePlayController::InitBattle() {
    BattleController& battle = BattleController::Instance();
    GameObject* holder = battle.player.get();
    if (!holder) {
        throw std::logic_error("the battle has no \"Player\" holder");
    }
    // The rig must exist and have its pose before CreateLimit runs, because the target's place is
    // measured from it.
    Transform& rig = battle.rig().EnsureCreated(holder->transform());
    const Transform& node = CurrentNodeTransform();
    rig.SetPositionAndRotation(node.position(), node.rotation());
    battle.rig().SetStartRotation();
    CreateLimit();
    CreateFriend();
}

void BattlePlayController::CreateLimit() {
    BattleController& battle = BattleController::Instance();
    Transform* parent = battle.limitContent ? &battle.limitContent->transform() : nullptr;
    GameObject& target = battle.world().Instantiate("Limit", parent);
    Transform* rig = battle.rig().root();
    const Vec3 p = rig ? rig->position() : Vec3(0);
    const Vec3 f = rig ? rig->forward() : Vec3(0, 0, 1);
    // The rig's height is kept and only the horizontal part of its forward is used. A rig at (0,
    // 2, 0) facing +z probes downwards from (0, 2, 6); if no ground is hit, the target goes to (0,
    // -2, 6).
    const Vec3 ahead(p.x + 6 * f.x, p.y, p.z + 6 * f.z);
    Vec3 place(ahead.x, p.y - 4, ahead.z);
    if (auto hit = battle.world().Raycast(ahead, Vec3(0, -1, 0), Config::GroundRayLength,
                                          Config::GroundMask)) {
        place = *hit;
    }
    target.transform().SetPositionAndRotation(place, YawOnly(CurrentNodeTransform().rotation()));
    limit = target.GetComponent<Limit>();
    currentLimit = &target;
}

void BattlePlayController::CreateFriend() {
    BattleController& battle = BattleController::Instance();
    IAIRegistry& ai = battle.ai();
    // Clearing first keeps the previous friends out of the formation, so the slots counted below
    // go to the new units.
    ai.DestroyFriends();
    const LevelNodeSpawner* node = battle.currentNode.get();
    const bool isEnd = node && node->isEnd;
    const int count = isEnd ? Engine::Current().random().RangeInclusive(100, 149) : 4;
    for (int i = 0; i < count; ++i) {
        ai.CreatePig();
    }
    GameObject* target = currentLimit.get();
    const Vec3 at = target ? target->transform().position() : Vec3(0);
    const Quat facing = target ? target->transform().rotation() : Quat(1, 0, 0, 0);
    int k = 0;
    for (Transform* friendUnit : ai.LiveFriends()) {
        friendUnit->SetPositionAndRotation(FriendSlot(k, at, ForwardOf(facing), RightOf(facing)),
                                           facing);
        ++k;
    }
    if (isEnd) {
        ai.SwitchFriendsToWin();
    }
}

Routine BattlePlayController::MoveToNext(bool haveTimeScale) {
    BattleController& battle = BattleController::Instance();
    Engine& engine = Engine::Current();
    if (GameObject* old = currentLimit.get()) {
        engine.Destroy(*old);
    }
    currentLimit = ObjectRef();
    limit = Ref<Limit>();
    Transform* rigPtr = battle.rig().root();
    if (!rigPtr) {
        throw std::logic_error("travel without a player rig");
    }
    Transform& rig = *rigPtr;
    LevelNodeSpawner& marker = CurrentNode();
    // The marker may be gone when the routine resumes, so isPath is copied before the wait and
    // this Ref shows afterwards whether the marker still exists.
    const Ref<LevelNodeSpawner> markerRef(&marker);
    const Vec3 nodePos = marker.transform().position();
    const Vec3 toNode = nodePos - rig.position();
    const bool toPath = marker.isPath;
    // A travel cut short during its slow motion can leave time slowed, so this one starts from
    // scale 1.
    battle.SetTimeScale(1.0f);

    sequence_.Kill();  // stops where it is; this travel starts from the rig's pose now
    // On the real clock the sequence is not slowed by the time scale that its own first tween
    // changes.
    Sequence sequence = Sequence::Create(engine).SetClock(TimeKind::Real);
    sequence_ = sequence;
    // A newer travel raises travels_, say from 3 to 4, and the routine still holding 3 can tell
    // that it has been replaced.
    const uint64_t travel = ++travels_;
    double turnStart = 0;
    if (haveTimeScale) {
        Tween slow = Tween::Value(engine, 1.0f, kSlowMotionScale, kSlowMotionSeconds,
                                  [](float s) { BattleController::Instance().SetTimeScale(s); });
        WithCurveEase(slow, Config::Instance().timeScaleCurve);
        sequence.Append(slow);
        PlaySound("slowmo");
        turnStart = kSlowMotionSeconds;
    }
    // Two nodes at one spot give no direction to look along: that turn keeps the rig's rotation.
    const bool canLook = glm::length(toNode) > kMinLookDistance;
    const Quat look = canLook ? LookRotation(glm::normalize(toNode)) : rig.rotation();
    // The time grows with the distance, so near and far nodes are reached at the same average
    // pace.
    const double moveSeconds = static_cast<double>(glm::length(toNode)) * kSecondsPerUnit;
    // Append puts the turn after the slow motion, if there is one, and Join starts the move
    // together with the turn. The move therefore ends at turnStart + moveSeconds, which is where
    // the last turn is inserted.
    sequence.Append(Tween::Rotate(engine, rig, look, kTurnSeconds));
    sequence.Join(Tween::Move(engine, rig, nodePos, moveSeconds));
    if (!toPath) {
        // Once arrived, turn to face the node's own direction.
        sequence.Insert(turnStart + moveSeconds,
                        Tween::Rotate(engine, rig, marker.transform().rotation(), kTurnSeconds));
    }
    co_await WaitTween(sequence);
    if (travel != travels_ || toPath) {
        co_return;  // replaced by a newer travel, or a path node: nothing to place
    }
    battle.rig().SetStartRotation();
    CreateLimit();
    if (markerRef && markerRef->isEnd) {
        // The target is switched off and not destroyed, because CreateFriend still takes the
        // formation's position and facing from it.
        if (GameObject* target = currentLimit.get()) {
            target->SetActive(false);  // the end node has nothing to defend
        }
    }
    CreateFriend();
}

}  // namespace rg::game::Battle
