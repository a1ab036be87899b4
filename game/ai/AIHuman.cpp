/*
 * Runs a soldier's fight and its death. Attack starts a repeating timer whose AttackHit hurts the
 * victim until that victim is gone or dead; the unit then goes idle and asks the registry for
 * another enemy to chase. OnDie switches the ragdoll's weights over, picks a push direction and
 * strength from the hurt type and schedules RagdollDie. From then on OnFrame counts dieTimer,
 * freezes the ragdoll and lets Sink lower it. Timer callbacks hold Ref handles and check them,
 * because unit and victim may be gone when they fire.
 */
#include "game/ai/AIHuman.h"

#include <algorithm>
#include <optional>

#include "engine/anim/Ragdoll.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AIAttack.h"
#include "game/ai/AIMoveBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/Limit.h"
#include "game/contracts/IAIBattle.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIHuman, "AIHuman") {
    RegisterAIHumanFields(t);
}

void AIHuman::OnFirstFrame() {
    ragdoll = Ref<Ragdoll>(gameObject().GetComponentInChildren<Ragdoll>());
    if (Ragdoll* body = ragdoll.get()) {
        body->SetMode(RagdollMode::Kinematic);
        body->SetMappingWeight(0);
    }
    AIBase::OnFirstFrame();
    if (AIAttack* part = gameObject().GetComponent<AIAttack>()) {
        part->Init(*this);
    }
}

void AIHuman::Init() {
    aiAttack = Ref<AIAttack>(gameObject().GetComponent<AIAttack>());
    AIBase::Init();
    // Animated, not simulated, while alive.
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>()) {
        body->SetKinematic(true);
    }
}

void AIHuman::Attack(const Vec3& point, IHurtObject* obj) {
    AIBase::Attack(point, obj);
    StartHits(obj);
}

void AIHuman::StartHits(IHurtObject* obj) {
    // End the previous timer first, or a second Attack would leave two of them hitting at once.
    attackDisposable.Dispose();
    Ref<AIHuman> self(this);
    Ref<IHurtObject> victim(obj);
    attackDisposable = engine().timers().Every(attackTimer, [self, victim] {
        if (AIHuman* unit = self.get()) {
            unit->AttackHit(victim);
        }
    });
}

void AIHuman::AttackHit(const Ref<IHurtObject>& obj) {
    IHurtObject* victim = obj.get();
    if (victim) {
        if (dynamic_cast<Limit*>(victim)) {
            if (IAIBattle* links = battle()) {  // the player's display marks where it came from
                links->ReportAttack(*this);
            }
        }
        victim->Hurt(damagePower, RaycastHit{});
    }
    // Checked after the hit, so the blow that kills also ends the attack. A victim that vanished
    // between two hits takes the same way out, without a hit.
    if (!victim || victim->isDie()) {
        StopAttack();
        SearchTarget();
    }
}

void AIHuman::StopAttack() {
    PlayAnim("Idle");
    attackDisposable.Dispose();
}

void AIHuman::SearchTarget() {
    AIBase* enemy = BattleAIController::Instance().GetEnemy(*this);
    AIMoveBase* move = aiMove.get();
    if (enemy && move) {
        move->MoveToTransform(enemy->transform());
    }
}

void AIHuman::RagdollDie(const Vec3& dir) {
    Ragdoll* body = ragdoll.get();
    Rigidbody* root = body ? body->firstMuscleBody() : nullptr;
    // A zero direction cannot be normalized, so it gives no push. As the direction is normalized,
    // dieForce alone sets the speed, and VelocityChange makes it independent of the body's mass.
    if (root && glm::length(dir) > 0) {
        root->AddForce(glm::normalize(dir) * dieForce, ForceMode::VelocityChange);
    }
}

void AIHuman::OnDie(HurtType hurtType) {
    TakeDown();
    if (auto* rootBody = gameObject().GetComponent<Rigidbody>()) {
        engine().Destroy(*rootBody);
    }
    if (Ragdoll* body = ragdoll.get()) {
        body->SetState(RagdollState::Dead);
        body->SetPinWeight(0);
        body->SetMappingWeight(1);
        body->SetMuscleWeight(0.1f);
    }
    AIBase::OnDie(hurtType);
    for (Rigidbody* bone : gameObject().GetComponentsInChildren<Rigidbody>()) {
        bone->SetKinematic(true);
    }
    for (Collider* collider : gameObject().GetComponents<Collider>()) {
        collider->SetEnabled(false);
    }
    // The default is a random lean around straight up. Bullet and Head replace it with a lean away
    // from the player, Fist with a narrower random one. Head keeps the dieForce the unit already
    // has.
    Random& random = engine().random();
    Vec3 dir(random.Range(-1.0f, 1.0f), 1, random.Range(-1.0f, 1.0f));
    if (hurtType == HurtType::Bullet || hurtType == HurtType::Head) {
        dir = ShotPushDirection(dir);
    }
    if (hurtType == HurtType::Fist) {
        dieForce = kFistForce;
        dir = Vec3(random.Range(-0.5f, 0.5f), 1, random.Range(-0.5f, 0.5f));
    } else if (hurtType == HurtType::Bullet) {
        if (IAIBattle* links = battle()) {
            dieForce = links->currentGunDieForce().value_or(dieForce);
        }
    }
    if (ragdoll.get()) {
        Ref<AIHuman> self(this);
        // The direction is captured now, but dieForce is read when the push happens.
        engine().timers().AfterFrames(kPushDelayFrames, [self, dir] {
            if (AIHuman* unit = self.get()) {
                unit->RagdollDie(dir);
            }
        });
    }
}

Vec3 AIHuman::ShotPushDirection(const Vec3& spread) const {
    IAIBattle* links = battle();
    const std::optional<Vec3> player = links ? links->playerPosition() : std::nullopt;
    Vec3 away(0);
    // Without a known player position `away` stays zero, which leaves straight up plus a quarter
    // of the spread.
    if (player) {
        away = transform().position() - *player;
        away.y = 0;
        // A player directly above or below leaves almost no horizontal distance, so no direction
        // is derived from it. Otherwise, with the player 4 m away on the -x side, away is (1, 0,
        // 0), and a spread of (-1, 1, 0.4) gives (0.5, 1, 0.1).
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(0);
    }
    // Mostly away from the shooter, a little to either side: the body falls backwards.
    return {0.75f * away.x + 0.25f * spread.x, 1, 0.75f * away.z + 0.25f * spread.z};
}

void AIHuman::OnFrame() {
    AIBase::OnFrame();
    if (!isDie()) {
        return;
    }
    dieTimer += static_cast<float>(engine().time().deltaTime);
    Ragdoll* body = ragdoll.get();
    if (dieTimer > kFreezeAfter && body && body->state() != RagdollState::Frozen) {
        body->SetState(RagdollState::Frozen);
    }
    Sink();
}

void AIHuman::Sink() {
    Ragdoll* body = ragdoll.get();
    if (!body || body->state() != RagdollState::Frozen || dieTimer <= kSinkAfter) {
        return;
    }
    const float span = static_cast<float>(kRemoveDelay) - kSinkAfter;
    // The depth grows linearly with time and is capped at kSinkDepth: halfway through the span the
    // target is 0.6 m. kRemoveDelay has to stay greater than kSinkAfter for the span to be
    // positive.
    const float target = kSinkDepth * std::min(1.0f, (dieTimer - kSinkAfter) / span);
    Transform& bones = body->transform();
    // Move by the difference to what has already sunk, so the total follows dieTimer and not the
    // number of frames.
    bones.SetPosition(bones.position() - Vec3(0, target - sunk, 0));
    sunk = target;
}

void AIHuman::OnDestroy() {
    AIBase::OnDestroy();
    attackDisposable.Dispose();
}

}  // namespace rg::game
