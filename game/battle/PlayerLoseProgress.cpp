#include "game/battle/PlayerLoseProgress.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "game/battle/BattleController.h"
#include "game/battle/Timeline.h"
#include "game/core/Config.h"
#include "game/core/GamePlay.h"
#include "game/level/LevelNodeSpawner.h"

namespace rg::game::Battle {

void PlayerLoseProgress::Run() {
    GamePlay::Instance().StartRoutine(Sequence());
}

Quat PlayerLoseProgress::FallenRotation(const Quat& nodeRotation) {
    Vec3 euler = EulerFromQuat(nodeRotation);
    euler.x = 0;
    return QuatFromEuler(euler) * QuatFromEuler(Vec3(0, 0, kRollDegrees));
}

float PlayerLoseProgress::FallHeight(const Vec3& rigPosition) {
    auto hit = BattleController::Instance().world().Raycast(
        rigPosition, Vec3(0, -1, 0), Config::GroundRayLength, Config::GroundMask);
    return hit ? hit->y + kAboveFloor : 0.0f;
}

Routine PlayerLoseProgress::Sequence() {
    BattleController& battle = BattleController::Instance();
    Engine& engine = Engine::Current();
    battle.rig().SetLimitFire(true);
    battle.rig().SetLimitMove(true);
    battle.rig().HideGun();
    GameObject& clone = battle.world().CloneMainCamera();
    const Vec3 startPos = clone.transform().position();
    const Quat startRot = clone.transform().rotation();
    if (GameObject* level = battle.levelContent.get()) {
        clone.transform().SetParent(&level->transform());  // goes with the level scene
    }
    clone.transform().SetPositionAndRotation(startPos, startRot);

    const LevelNodeSpawner* node = battle.currentNode.get();
    const Quat fallen = FallenRotation(node ? node->transform().rotation() : Quat(1, 0, 0, 0));
    Transform* rig = battle.rig().root();
    const float floor = FallHeight(rig ? rig->position() : startPos);
    const auto ease = EaseFromCurve(Config::Instance().playerLoseCurve);
    const ObjectRef cloneRef(&clone);

    Timeline fall(Clock::Scaled);
    auto fromRot = std::make_shared<Quat>();
    Track tip;
    tip.duration = kFallSeconds;
    tip.ease = ease;
    tip.begin = [cloneRef, fromRot] {
        if (GameObject* c = cloneRef.get())
            *fromRot = c->transform().rotation();
    };
    tip.apply = [cloneRef, fromRot, fallen](float x) {
        if (GameObject* c = cloneRef.get())
            c->transform().SetRotation(glm::slerp(*fromRot, fallen, x));
    };
    fall.Append(std::move(tip));
    auto fromY = std::make_shared<float>();
    Track drop;
    drop.duration = kFallSeconds;
    drop.ease = ease;
    drop.begin = [cloneRef, fromY] {
        if (GameObject* c = cloneRef.get())
            *fromY = c->transform().position().y;
    };
    drop.apply = [cloneRef, fromY, floor](float x) {
        if (GameObject* c = cloneRef.get()) {
            Vec3 p = c->transform().position();
            p.y = *fromY + (floor - *fromY) * x;
            c->transform().SetPosition(p);
        }
    };
    fall.Join(std::move(drop));
    // The fall plays on its own while the sequence waits for the window.
    GamePlay::Instance().StartRoutine(fall.Play(engine));
    co_await WaitSeconds{kWindowDelay};
    battle.windows().Open(UI::WinName::LoseUI);
    battle.SetTimeScale(1.0f);
}

}  // namespace rg::game::Battle
