#pragma once
// A soldier. It attacks with repeating hits on a timer; at death it hands its body to its
// ragdoll, goes limp, is pushed two frames later (harder by a fist, by the gun's die force for a
// bullet; a shot body topples away from the player) and freezes where it lies 3 s after death,
// then sinks into the ground before the body is removed.
#include "engine/core/Subscription.h"
#include "game/ai/AIBase.h"

namespace rg {
class Ragdoll;
}

namespace rg::game {

class AIAttack;

class AIHuman : public AIBase {
    RG_COMPONENT(AIHuman)
  public:
    /// Seconds of game time after death at which the body freezes.
    static constexpr float kFreezeAfter = 3;
    /// Push speed of a fist death, in meters per second: the trap knocks a body over and a few
    /// metres back, never out of the view.
    static constexpr float kFistForce = 8;
    /// Seconds of game time after death at which the frozen body starts to sink.
    static constexpr float kSinkAfter = 3.8f;
    /// How deep the body has sunk by its removal, in meters.
    static constexpr float kSinkDepth = 1.2f;
    /// Rendered frames between death and the push.
    static constexpr int kPushDelayFrames = 2;

    /// Damage of one attack hit.
    float damagePower = 1;
    /// The ragdoll among the unit's children (found at the first frame).
    Ref<Ragdoll> ragdoll;
    /// How far the body has sunk so far, in meters.
    float sunk = 0;
    /// The unit's AIAttack part, if any.
    Ref<AIAttack> aiAttack;
    /// Seconds of game time since death.
    float dieTimer = 0;
    /// Seconds between two attack hits.
    float attackTimer = 1;
    /// The running attack timer.
    Subscription attackDisposable;

    void Init() override;
    /// Face `point`, stop, play "Attack" and hurt `obj` every attackTimer seconds.
    void Attack(const Vec3& point, IHurtObject* obj) override;
    /// Play "Idle" and end the attack timer.
    void StopAttack() override;
    /// Walk to the first opponent the registry knows, if any.
    virtual void SearchTarget();
    /// Push the body's root bone along `dir` at dieForce.
    virtual void RagdollDie(const Vec3& dir);
    /// Leave any vehicle, go limp, die, and get pushed two frames later.
    void OnDie(HurtType hurtType) override;

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;
    /// One attack hit on `obj`; a target that dies ends the attack and a new one is sought.
    void AttackHit(const Ref<IHurtObject>& obj);
    /// Start the repeating hits on `obj`.
    void StartHits(IHurtObject* obj);
    /// Lower the frozen body towards its sinking depth, in step with the removal timer.
    void Sink();
    /// Return the push direction of a shot: up, leaning away from the player, with a quarter of
    /// the random `spread` (x and z in -1..1) to either side.
    Vec3 ShotPushDirection(const Vec3& spread) const;
};

/// Register the fields of every human unit; subclasses call it first.
template <typename C>
void RegisterAIHumanFields(TypeBuilder<C>& t) {
    RegisterAIBaseFields(t);
    t.Field("damagePower", &AIHuman::damagePower);
    t.Field("attackTimer", &AIHuman::attackTimer);
}

}  // namespace rg::game
