/*
 * Plays the end of a won level as one routine on the game host: camera flight to the box, opening,
 * scoring, level end, then payment. The flight and the payment delay are awaited, and after each
 * the level visit is compared so that a level left meanwhile gets no further steps. The score
 * passes through BattleValueController, which must receive the level score before the total is
 * paid.
 */
#include "game/battle/RunBoxProgress.h"

#include <stdexcept>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/WaitTween.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleValueController.h"
#include "game/battle/GamePlay.h"
#include "game/data/PlayerDataManager.h"
#include "game/scene/GameSounds.h"

namespace rg::game::Battle {

void RunBoxProgress::Run() {
    GamePlay::Instance().StartRoutine(Play());
}

Routine RunBoxProgress::Play() {
    BattleController& battle = BattleController::Instance();
    Engine& engine = Engine::Current();
    // Every step after a wait acts on this level only: leaving it ends the sequence.
    const uint64_t visit = battle.levelVisit();
    battle.rig().HideGun();
    GameObject& clone = battle.world().CloneMainCamera();
    GameObject* box = engine.Find("EndBox");
    if (!box) {
        throw ContentError(battle.currentLevel.sceneName, {}, "",
                           "the level scene has no \"EndBox\" object");
    }
    // Kept as references because the level can go away during the waits; the box is resolved again
    // before its animator is started.
    const ObjectRef boxRef(box);
    const ObjectRef cloneRef(&clone);
    const Vec3 startPos = clone.transform().position();
    const Quat startRot = clone.transform().rotation();
    clone.transform().SetParent(&box->transform());
    // Restores the world pose read before the box became the parent, so the flight starts from the
    // player's view.
    clone.transform().SetPositionAndRotation(startPos, startRot);
    battle.cloneCamera = cloneRef;

    // The flight's end is fixed when the sequence is built.
    const Vec3 endPos =
        box->transform().TransformPoint(Vec3(kCameraLocal[0], kCameraLocal[1], kCameraLocal[2]));
    const Quat endLocal = QuatFromEuler(Vec3(kCameraEuler[0], kCameraEuler[1], kCameraEuler[2]));
    // With the delay of 4 seconds and the flight of 1, the wait below ends after about 5.
    rg::Sequence flight = rg::Sequence::Create(engine).SetDelay(kFlyDelay);
    flight.Append(Tween::Move(engine, clone.transform(), endPos, kFlySeconds));
    // The move aims at a world point, while this turn is relative to the box. It gives the
    // intended view only because the clone is already the box's child.
    flight.Join(Tween::RotateLocal(engine, clone.transform(), endLocal, kFlySeconds));
    co_await WaitTween(flight);
    if (battle.WasLeft(visit)) {
        co_return;
    }
    if (GameObject* b = boxRef.get()) {
        battle.world().EnableAnimator(*b);
        PlaySound("box_open");
    }
    // Sets the level score rather than adding to it. At level 100001 it is 500, so with a kill
    // score of 120 the payment below is 620.
    BattleValueController::Instance().AddLevelScore();
    battle.EndLevel();
    battle.ai().RemoveAllPig();
    co_await WaitSeconds{kPayDelay};
    if (battle.WasLeft(visit)) {
        co_return;
    }
    PlayerDataManager::Instance().playerData->AddCoins(
        BattleValueController::Instance().TotalScore());
    // Clears only the controller's reference; the clone itself stays under the box.
    battle.cloneCamera = ObjectRef();
    co_await WaitSeconds{1.0};
}

}  // namespace rg::game::Battle
