#pragma once
// An AI unit: an enemy soldier, a friend, a vehicle or a pig. It holds the unit's hit points,
// camp, path, movement part, tree controller and targets; places itself at the start of its path
// and scales its hit points with the level at its first frame; takes damage, decides head shots,
// dies, reports the kill, leaves the registry and removes its body 5 s (game time) later. What it
// does from moment to moment is decided by its behaviour tree, which calls the operations here;
// the unit itself only checks each frame whether it fell out of the level.
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Multicast.h"
#include "engine/core/Subscription.h"
#include "engine/math/Types.h"
#include "game/ai/AICamp.h"
#include "game/ai/AIState.h"
#include "game/contracts/GameData.h"
#include "game/contracts/HurtType.h"
#include "game/contracts/IDirectorHurt.h"
#include "game/contracts/IHurtObject.h"
#include "game/core/GameplayRanges.h"

namespace rg {
class AnimationController;
class BehaviorTree;
class Collider;
struct RaycastHit;
}  // namespace rg

namespace rg::game {

class AIAttackController;
class AIMoveBase;
class AIStateMachine;
class BehaviorCtrl;
class IAIBattle;
class VehicleBase;

class AIBase : public Component, public IHurtObject, public IDirectorHurt {
    RG_COMPONENT(AIBase)
  public:
    /// Height below which a unit has fallen out of the level, in meters.
    static constexpr float kFallHeight = -15;
    /// Seconds of game time from death to the removal of the body.
    static constexpr double kRemoveDelay = 5;

    AIBase();
    ~AIBase() override;

    /// Index of the level node the unit belongs to (stamped by the registry).
    int nodeIndex = 0;
    /// The vehicle the unit rides; empty on foot.
    Ref<VehicleBase> vehicle;
    /// Hit points; the template value is scaled by the level at the first frame.
    float hp = 10;
    /// Kept with the unit data; nothing reads it.
    bool isRun = true;
    /// Radius of the close-range target query, in meters.
    float attackRadius = 1;
    /// Called once when the unit dies.
    Multicast<> onAIDie;
    /// The unit's path; a spawner replaces it with its own.
    GameData::AIMovePathData aIMovePathData;
    /// The movement part on the unit's object (found at the first frame).
    Ref<AIMoveBase> aiMove;
    /// The first animation controller among the unit's children (found at the first frame).
    Ref<AnimationController> animator;
    /// Set when a vehicle seats the unit.
    bool isPassenger = false;
    /// The unit's camp.
    AICamp aiCamp = AICamp::Enemy;
    /// Kept with the unit data; nothing decides by it.
    AIState aiState = AIState::None;
    /// A state machine for the unit; the game never sets one (units run on behaviour trees).
    std::shared_ptr<AIStateMachine> aiStateMachine;
    /// The 5-second removal timer started at death.
    Subscription dieDispose;
    /// Set when the unit's object is being destroyed.
    bool isDestroyed = false;
    /// Strength of the push given to the body at death, in meters per second.
    float dieForce = 50;
    /// Where the unit stood when it died (world space); meaningful once isDie().
    Vec3 diePosition{0};

    /// Return the target holder, made on first use.
    AIAttackController& aiAttackController();
    /// Return the tree controller, made on first use.
    BehaviorCtrl& behaviorCtrl();
    /// Return the unit's tree component, or null.
    BehaviorTree* behaviorTree() const;

    // IHurtObject.
    Transform& view() override { return transform(); }
    bool isDie() const override { return isDie_; }
    void SetIsDie(bool dead) override { isDie_ = dead; }
    /// A plain hit: a Bullet through the hit's collider.
    void Hurt(float value, RaycastHit hit) override;
    /// A hit with a direction: a Bullet through the hit's collider.
    void Hurt(float value, RaycastHit hit, Vec3 hitDir) override;
    /// The damage core: head shots, hit points, death.
    virtual void Hurt(float value, Collider* collider, Vec3 hitDir, HurtType hurtType);

    /// Place the unit at the start of its path, face the node, scale the hit points.
    virtual void Init();
    /// A vehicle has seated the unit; with `disableBehavior` its tree stays off.
    void InitOnVehicle(bool disableBehavior);
    /// Leave the vehicle, stand under the AI container, start the tree.
    virtual void TakeDown();
    /// Die from a hit of `hurtType`.
    virtual void OnDie(HurtType hurtType);
    /// Kill the unit outright unless it is already dead.
    void ForceDie(HurtType hurtType);
    /// Leave the registry and destroy the object now.
    void DestroyAI();
    /// The node's fight begins.
    virtual void OnAIStart() {}
    /// Follow the unit's own path.
    void Run();
    /// Face `point`, stop and play "Attack"; `obj` is whom the attack is for.
    virtual void Attack(const Vec3& point, IHurtObject* obj);
    /// End an attack.
    virtual void StopAttack() {}
    /// The unit has reached the defended target: stop.
    virtual void ArriveLimit();

    /// Play `state` on the animator, if there is one.
    void PlayAnim(const std::string& state);
    /// Return the battle the units live in, or null when none is wired.
    static IAIBattle* battle();

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// Turn to face `point` in the horizontal plane.
    void FaceHorizontally(const Vec3& point);
    /// Disable the tree and its component, if the unit has a tree.
    void DisableBehaviour();

  private:
    bool isDie_ = false;
    std::unique_ptr<AIAttackController> mAIAttackController;
    std::unique_ptr<BehaviorCtrl> mBehaviorCtrl;
};

/// Register the fields every unit carries in content; subclasses call it first.
template <typename C>
void RegisterAIBaseFields(TypeBuilder<C>& t) {
    t.Field("hp", &AIBase::hp, 0.0f, ranges::kMaxHitPoints);
    t.Field("isRun", &AIBase::isRun);
    t.Field("attackRadius", &AIBase::attackRadius, 0.0f, ranges::kMaxRadius);
    t.Field("aiCamp", &AIBase::aiCamp,
            {{"Enemy", AICamp::Enemy}, {"Friend", AICamp::Friend}, {"None", AICamp::None}});
    t.Field("dieForce", &AIBase::dieForce, 0.0f, ranges::kMaxForce);
}

}  // namespace rg::game
