/*
 * Holds the attack steps of a tree, which share the target handle in targets() and test it again
 * at each tick, since the target can die between frames. AttackTarget runs while the target is
 * live, SniperAim warns and aims for a fixed time, and SniperAttack deals the damage. Within
 * SniperAim, OnTick draws the line and counts time, OnAfterFrame turns the spine, and OnEnd hides
 * the muzzle that OnStart showed. A missing or unsuitable unit ends a task with Success.
 */
#include "game/ai/tasks/AttackTasks.h"

#include <algorithm>
#include <cmath>

#include "engine/bt/TaskRegistry.h"
#include "engine/content/ValueRanges.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "game/ai/AIAttackController.h"
#include "game/ai/AISniper.h"
#include "game/ai/Limit.h"
#include "game/contracts/IAIBattle.h"
#include "game/scene/GameSounds.h"

namespace rg::game {

RG_REGISTER_TASK(AttackTarget, "AttackTarget") {}
RG_REGISTER_TASK(SniperAim, "SniperAim") {
    t.Field("timer", &SniperAim::timer, 0.0f, ranges::kMaxSeconds);
}
RG_REGISTER_TASK(SniperAttack, "SniperAttack") {}

TaskStatus AttackTarget::OnTick() {
    if (!unit()) {
        return TaskStatus::Success;
    }
    return IsLive(targets().attackTarget) ? TaskStatus::Running : TaskStatus::Success;
}

namespace {

constexpr float kAimLineWidth = 0.07f;  // metres, as the sniper template sets it

// A null unit comes back as null, so callers need a single check for both a missing unit and one
// of another type.
AISniper* SniperOf(AIBase* unit) {
    return dynamic_cast<AISniper*>(unit);
}

// Return the shortest turn carrying direction `from` onto direction `to` (both unit length).
Quat FromToRotation(const Vec3& from, const Vec3& to) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    const float cosAngle = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
    Vec3 axis = glm::cross(from, to);
    // Parallel directions have no usable cross product: equal ones need no turn, opposite ones
    // need an axis chosen separately.
    if (glm::length(axis) < 1e-6f) {
        if (cosAngle > 0) {
            return Quat(1, 0, 0, 0);
        }
        // Opposite directions: any axis across `from` will do.
        axis = glm::cross(from, std::abs(from.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    }
    // From +Z to +X, for example, the dot product is 0 and the cross product +Y, which gives a
    // quarter turn about +Y.
    return glm::angleAxis(std::acos(cosAngle), glm::normalize(axis));
}

void SetMuzzleShown(AISniper& sniper, bool shown) {
    if (GameObject* muzzle = sniper.QiangKou.get()) {
        muzzle->SetActive(shown);
    }
}

}  // namespace

void SniperAim::OnStart() {
    MAction::OnStart();
    AISniper* sniper = SniperOf(unit());
    if (!sniper) {
        return;
    }
    sniper->PlayAnim("Aim");
    PlaySoundAt("sniper_aim", sniper->transform().position());
    if (IHurtObject* target = targets().attackTarget.get()) {
        const Vec3 d = target->view().position() - sniper->transform().position();
        // Dropping the height keeps the sniper upright while he turns. A target straight above or
        // below leaves a zero vector that cannot be normalized, so he keeps his facing.
        const Vec3 flat(d.x, 0, d.z);
        if (glm::length(flat) > 1e-6f) {
            sniper->transform().SetRotation(LookRotation(glm::normalize(flat)));
        }
    }
    // Each run counts from zero up to kAimSeconds, so a value loaded into this field does not
    // change how long the aim lasts.
    timer = 0;
    SetMuzzleShown(*sniper, true);
}

TaskStatus SniperAim::OnTick() {
    AISniper* sniper = SniperOf(unit());
    if (!sniper || !IsLive(targets().attackTarget)) {
        return TaskStatus::Success;
    }
    IHurtObject* target = targets().attackTarget.get();
    if (LineRenderer* line = sniper->lineRenderer.get()) {
        GameObject* muzzle = sniper->QiangKou.get();
        // Both end points are given in world coordinates; the far one is raised 1 m above the
        // target's position.
        line->useWorldSpace = true;
        line->SetPosition(0, muzzle ? muzzle->transform().position() : sniper->view().position());
        line->SetPosition(1, target->view().position() + Vec3(0, 1, 0));
        // A warning that cannot be missed: the line thickens and throbs faster as the shot nears.
        const float share = std::clamp(timer / kAimSeconds, 0.0f, 1.0f);
        const float throb = 0.5f + 0.5f * std::sin(timer * (10.0f + 22.0f * share));
        // At the start share is 0 and throb 0.5, giving 0.07 * 0.7 * 1.0 = 0.049 m. Near the end
        // share approaches 1 and the width swings between about 0.09 and 0.13 m.
        line->width = kAimLineWidth * (0.7f + 0.9f * share) * (0.8f + 0.4f * throb);
    }
    // Time is added after drawing, so the first tick draws the line for time zero.
    timer += static_cast<float>(deltaTime());
    return timer < kAimSeconds ? TaskStatus::Running : TaskStatus::Success;
}

void SniperAim::OnAfterFrame() {
    AISniper* sniper = SniperOf(unit());
    if (!sniper || !IsLive(targets().attackTarget)) {
        return;
    }
    GameObject* spine = sniper->spine.get();
    GameObject* weapon = sniper->weapon.get();
    GameObject* muzzle = sniper->QiangKou.get();
    // Turning needs all three parts; without one the body stays as it is, while OnTick still
    // counts the aim down.
    if (!spine || !weapon || !muzzle) {
        return;
    }
    const Vec3 d = targets().attackTarget.get()->view().position() - weapon->transform().position();
    if (glm::length(d) < 1e-6f) {
        return;
    }
    const Vec3 aim = glm::normalize(d);
    Transform& spineTransform = spine->transform();
    // The spine's current up serves as the reference for roll, so the turn does not force it to
    // the world's vertical.
    spineTransform.SetRotation(LookRotation(aim, spineTransform.up()));
    // The muzzle need not point along the spine: turn the spine further, on the world side,
    // by the turn that carries the muzzle's forward onto the aim.
    const Quat carry = FromToRotation(glm::normalize(muzzle->transform().forward()), aim);
    // The carry is measured after the first rotation because that swings the muzzle too: if the
    // muzzle is then still 5 degrees off, the spine turns by those 5 degrees more. Multiplying on
    // the left applies it in world space, where both directions were taken.
    spineTransform.SetRotation(carry * spineTransform.rotation());
}

void SniperAim::OnEnd() {
    if (AISniper* sniper = SniperOf(unit())) {
        SetMuzzleShown(*sniper, false);
    }
}

TaskStatus SniperAttack::OnTick() {
    // A tick that finds a live target deals one hit and returns Running; Success comes once the
    // target is dead or gone.
    if (!unit() || !IsLive(targets().attackTarget)) {
        return TaskStatus::Success;
    }
    IHurtObject* target = targets().attackTarget.get();
    PlaySoundAt("enemy_shot", unit()->transform().position());
    // The defended target gets its own damage value and the cause Gunfire, since its plain Hurt
    // would record Assault. The attacker is reported before the damage, so the report is in when
    // the player loses hit points.
    if (auto* limit = dynamic_cast<Limit*>(target)) {
        if (IAIBattle* links = AIBase::battle()) {
            links->ReportAttack(*unit());
        }
        limit->Hurt(kTargetDamage, LimitHurtCause::Gunfire);
        return TaskStatus::Running;
    }
    // No ray is cast for this shot, so the hit details passed on are empty.
    target->Hurt(kDamage, RaycastHit{});
    return TaskStatus::Running;
}

}  // namespace rg::game
