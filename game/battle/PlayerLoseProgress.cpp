/*
 * Plays the loss as one routine on the game host: it locks the rig, lets a cloned camera fall,
 * waits, then opens the loss window. The fall itself is a tween sequence that runs beside the
 * routine and is not awaited. The level visit taken at the start decides after the wait whether
 * the window may still open.
 */
#include "game/battle/PlayerLoseProgress.h"

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleController.h"
#include "game/battle/CurveEase.h"
#include "game/battle/GamePlay.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/core/Config.h"

namespace rg::game::Battle {

void PlayerLoseProgress::Run() {
    GamePlay::Instance().StartRoutine(Play());
}

// Zeroing the pitch keeps the view level whatever the node's slope. The roll is the right-hand
// factor, so it turns about the view's own forward axis: a node at (10, 90, 0) gives a heading of
// 90 with pitch 0, rolled by -65 degrees.
Quat PlayerLoseProgress::FallenRotation(const Quat& nodeRotation) {
    Vec3 euler = EulerFromQuat(nodeRotation);
    euler.x = 0;
    return QuatFromEuler(euler) * QuatFromEuler(Vec3(0, 0, kRollDegrees));
}

float PlayerLoseProgress::FallHeight(const Vec3& rigPosition) {
    auto hit = BattleController::Instance().world().Raycast(
        rigPosition, Vec3(0, -1, 0), Config::GroundRayLength, Config::GroundMask);
    // A floor at y = 2 gives 2.5. Without a hit the result is world height 0, with no offset
    // added.
    return hit ? hit->y + kAboveFloor : 0.0f;
}

Routine PlayerLoseProgress::Play() {
    BattleController& battle = BattleController::Instance();
    Engine& engine = Engine::Current();
    const uint64_t visit = battle.levelVisit();
    battle.rig().SetLimitFire(true);
    battle.rig().SetLimitMove(true);
    battle.rig().HideGun();
    GameObject& clone = battle.world().CloneMainCamera();
    const Vec3 startPos = clone.transform().position();
    const Quat startRot = clone.transform().rotation();
    if (GameObject* level = battle.levelContent.get()) {
        clone.transform().SetParent(&level->transform());  // goes with the level scene
    }
    // The world pose was read before the parent changed and is written back here, so the view does
    // not jump.
    clone.transform().SetPositionAndRotation(startPos, startRot);

    const LevelNodeSpawner* node = battle.currentNode.get();
    const Quat fallen = FallenRotation(node ? node->transform().rotation() : Quat(1, 0, 0, 0));
    Transform* rig = battle.rig().root();
    const float floor = FallHeight(rig ? rig->position() : startPos);
    const Curve& fallCurve = Config::Instance().playerLoseCurve;
    rg::Sequence fall = rg::Sequence::Create(engine);
    Tween tip = Tween::Rotate(engine, clone.transform(), fallen, kFallSeconds);
    WithCurveEase(tip, fallCurve);
    fall.Append(tip);
    Tween drop = Tween::MoveY(engine, clone.transform(), floor, kFallSeconds);
    WithCurveEase(drop, fallCurve);
    // Joined, not appended: tip and drop share the same 0.4 seconds.
    fall.Join(drop);
    // Counted from the start of the fall, so the fallen view rests for about 1.6 of the 2 seconds.
    co_await WaitSeconds{kWindowDelay};
    if (battle.WasLeft(visit)) {
        co_return;  // the level was left: its loss window belongs to no level
    }
    battle.windows().Open(UI::WinName::LoseUI);
    battle.SetTimeScale(1.0f);
}

}  // namespace rg::game::Battle
