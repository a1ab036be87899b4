/*
 * Carries a unit from placement to death. OnFirstFrame gathers the unit's parts and then calls
 * Init, which places it and scales its hit points. The Hurt overloads that take a RaycastHit
 * funnel into the one that takes a Collider, and that one calls OnDie once hp is zero or below;
 * ForceDie gets there without a hit. These paths share hp, the dead flag and isDestroyed, which
 * the removal timer checks before it destroys the object. The battle link, tree and movement part
 * may be null, so each is tested before use.
 */
#include "game/ai/AIBase.h"

#include <cmath>

#include "engine/anim/AnimationController.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AIAttackController.h"
#include "game/ai/AIMoveBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/VehicleBase.h"
#include "game/ai/tasks/BehaviorCtrl.h"
#include "game/contracts/IAIBattle.h"
#include "game/contracts/IThrowable.h"
#include "game/scene/GameSounds.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIBase, "AIBase") {
    RegisterAIBaseFields(t);
}

AIBase::AIBase() = default;
AIBase::~AIBase() = default;

IAIBattle* AIBase::battle() {
    return BattleAIController::Instance().battle();
}

AIAttackController& AIBase::aiAttackController() {
    if (!mAIAttackController) {
        mAIAttackController = std::make_unique<AIAttackController>(*this);
    }
    return *mAIAttackController;
}

BehaviorCtrl& AIBase::behaviorCtrl() {
    if (!mBehaviorCtrl) {
        mBehaviorCtrl = std::make_unique<BehaviorCtrl>(*this);
    }
    return *mBehaviorCtrl;
}

BehaviorTree* AIBase::behaviorTree() const {
    return gameObject().GetComponent<BehaviorTree>();
}

void AIBase::OnFirstFrame() {
    animator = Ref<AnimationController>(gameObject().GetComponentInChildren<AnimationController>());
    const float scale = transform().localScale().x;
    // Masses follow the x scale alone: at scale 2 a 3 kg body becomes 6 kg.
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>()) {
        body->SetMass(body->mass() * scale);
    }
    aiMove = Ref<AIMoveBase>(gameObject().GetComponent<AIMoveBase>());
    if (AIMoveBase* move = aiMove.get()) {
        move->Init(*this);
    }
    // Init is virtual, so it comes last: an override can already use animator and aiMove.
    Init();
}

void AIBase::Init() {
    IAIBattle* links = battle();
    if (!aIMovePathData.pathPoints.empty()) {
        const GameData::PathPoint& first = aIMovePathData.pathPoints.front();
        Random& random = engine().random();
        // The range is a full width centred on the point: a range of 4 shifts x and z by up to 2
        // either way, and y stays as authored.
        const float half = 0.5f * first.range;
        const float a = random.Range(-half, half);
        const float b = random.Range(-half, half);
        transform().SetPosition({first.position.x + a, first.position.y, first.position.z + b});
        if (Transform* node = links ? links->currentNode() : nullptr) {
            FaceHorizontally(node->position());
        }
    }
    // Friends keep their template hit points, as does any unit without a battle. The cast drops
    // fractions first, so 10.5 is looked up as 10.
    if (aiCamp != AICamp::Friend && links) {
        hp = static_cast<float>(links->GetCurrentLevelHp(static_cast<int>(hp)));
    }
}

void AIBase::InitOnVehicle(bool disableBehavior) {
    BehaviorTree* tree = behaviorTree();
    if (tree && disableBehavior) {
        tree->SetStartWhenEnabled(false);
        tree->DisableTree();
    }
}

void AIBase::TakeDown() {
    // The vehicle is told while the reference is still set; clearing it first would leave nobody
    // to notify.
    if (VehicleBase* ride = vehicle.get()) {
        ride->PassengerTakeDown(*this);
    }
    vehicle = Ref<VehicleBase>();
    IAIBattle* links = battle();
    transform().SetParent(links ? links->aiContent() : nullptr, true);
    if (BehaviorTree* tree = behaviorTree()) {
        tree->EnableTree();
    }
}

void AIBase::Hurt(float value, RaycastHit hit) {
    Hurt(value, hit.collider.get(), Vec3(0), HurtType::Bullet);
}

void AIBase::Hurt(float value, RaycastHit hit, Vec3 hitDir) {
    Hurt(value, hit.collider.get(), hitDir, HurtType::Bullet);
}

void AIBase::Hurt(float value, Collider* collider, Vec3 /*hitDir*/, HurtType hurtType) {
    // Only a Bullet can become a head shot; other hurt types keep their type even on the "head"
    // collider.
    if (hurtType == HurtType::Bullet && collider && collider->gameObject().name() == "head") {
        hurtType = HurtType::Head;
    }
    if (hp <= 0) {
        return;  // a dead unit takes no more damage
    }
    // With hp 10, a head shot of 12 leaves -2, reports HeadKill and then runs OnDie; a head shot
    // of 4 leaves 6 and reports Head.
    hp -= value;
    if (aiCamp == AICamp::Enemy && value > 0) {
        const bool head = hurtType == HurtType::Head;
        if (IAIBattle* links = battle()) {
            links->ReportHit(hp <= 0 ? (head ? HitKind::HeadKill : HitKind::Kill)
                             : head  ? HitKind::Head
                                     : HitKind::Body);
        }
    }
    if (hp <= 0) {
        OnDie(hurtType);
    }
}

void AIBase::OnDie(HurtType hurtType) {
    IAIBattle* links = battle();
    if (aiCamp == AICamp::Enemy && !dynamic_cast<VehicleBase*>(this) && links) {
        links->AddKillCount(hurtType);
    }
    // The dead flag and diePosition are set before onAIDie fires, so its listeners see both.
    SetIsDie(true);
    diePosition = transform().position();
    PlaySoundAt(dynamic_cast<VehicleBase*>(this) ? "crash" : "death", transform().position());
    onAIDie();
    if (AIMoveBase* move = aiMove.get()) {
        move->StopMove();
    }
    DisableBehaviour();
    StopAttack();
    // The timer holds a Ref, not a raw pointer, because the unit may be gone before the delay
    // ends.
    Ref<AIBase> self(this);
    dieDispose = engine().timers().After(kRemoveDelay, [self] {
        AIBase* unit = self.get();
        if (unit && !unit->isDestroyed) {
            unit->engine().Destroy(unit->gameObject());
        }
    });
    BattleAIController::Instance().RemoveAI(*this);
    for (IThrowable* item : gameObject().GetComponentsInChildren<IThrowable>()) {
        item->Throw();
    }
}

void AIBase::ForceDie(HurtType hurtType) {
    if (hp > 0 && !isDie()) {
        // Zeroing hp first makes a Hurt or ForceDie called by a death listener return early, so
        // OnDie does not run twice.
        hp = 0;
        OnDie(hurtType);
    }
}

void AIBase::DestroyAI() {
    // Removal without a death: no kill count, sound or onAIDie.
    isDestroyed = true;
    BattleAIController::Instance().RemoveAI(*this);
    engine().Destroy(gameObject());
}

void AIBase::Run() {
    if (AIMoveBase* move = aiMove.get()) {
        move->StartMove(aIMovePathData);
    }
}

void AIBase::Attack(const Vec3& point, IHurtObject* /*obj*/) {
    FaceHorizontally(point);
    if (AIMoveBase* move = aiMove.get()) {
        move->StopMove();
    }
    PlayAnim("Attack");
}

void AIBase::ArriveLimit() {
    if (AIMoveBase* move = aiMove.get()) {
        move->StopMove();
    }
}

void AIBase::OnFrame() {
    if (transform().position().y < kFallHeight) {
        // Fell out of the level: dies once; later frames are ignored by the hp check.
        Hurt(hp, nullptr, Vec3(0), HurtType::Bullet);
    }
}

void AIBase::OnDestroy() {
    isDestroyed = true;
    dieDispose.Dispose();
}

void AIBase::FaceHorizontally(const Vec3& point) {
    const Vec3 p = transform().position();
    const Vec3 forward(point.x - p.x, 0, point.z - p.z);
    // A point straight above or below gives a zero vector, which cannot be normalized, so the unit
    // keeps its rotation.
    if (glm::length(forward) > 1e-6f) {
        transform().SetRotation(LookRotation(glm::normalize(forward)));
    }
}

void AIBase::PlayAnim(const std::string& state) {
    if (AnimationController* anim = animator.get()) {
        anim->Play(state);
    }
}

void AIBase::DisableBehaviour() {
    if (BehaviorTree* tree = behaviorTree()) {
        tree->DisableTree();
        tree->SetEnabled(false);
    }
}

}  // namespace rg::game
