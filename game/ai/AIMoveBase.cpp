/*
 * Keeps the state that movers share: the mode flags, the path with its index, the chased object
 * and the speeds. An order sets the mode, marks the unit as moving and plays the run animation
 * through the owner, so Init has to come first for the animation to show. Subclasses add the
 * actual motion and use IndexOnPath, Spread and NotifyArrival to walk the path.
 */
#include "game/ai/AIMoveBase.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/Engine.h"
#include "game/ai/AIBase.h"
#include "game/core/GameplayRanges.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIMoveBase, "AIMoveBase") {
    t.Field("stopDistance", &AIMoveBase::stopDistance);
    t.Field("currentSpeed", &AIMoveBase::currentSpeed, 0.0f, ranges::kMaxSpeed);
}

void AIMoveBase::OnCreate() {
    SetSpeed = currentSpeed;
}

void AIMoveBase::Init(AIBase& unit) {
    owner = Ref<AIBase>(&unit);
}

// The index is left as it is, so call ResetIndex beforehand to begin at point 0. With the initial
// index 1, a path of one point is stored but starts no run.
void AIMoveBase::StartMove(const GameData::AIMovePathData& path) {
    SwitchMoveState(false, true);
    currentPath = path;
    hasPath = true;
    if (IndexOnPath()) {
        isMove = true;
        PlayOwnerAnim("Run");
    }
}

void AIMoveBase::SwitchMoveState(bool trans, bool vec) {
    isMoveToTransform = trans;
    isMoveToVector = vec;
}

void AIMoveBase::MoveToTransform(Transform& chased) {
    SwitchMoveState(true, false);
    target = ObjectRef(&chased.gameObject());
    PlayRunForOrder();
}

void AIMoveBase::MoveToVector3(const Vec3& /*pos*/) {
    SwitchMoveState(false, true);
    PlayRunForOrder();
}

void AIMoveBase::StopMove() {
    isMove = false;
}

void AIMoveBase::SetSpeedValue(float speed) {
    currentSpeed = speed;
}

void AIMoveBase::PlayRunForOrder() {
    if (isMove) {
        PlayOwnerAnim("Run");
        return;
    }
    isMove = true;
    // Units ordered together do not run in step.
    PlayOwnerAnim("Run", engine().random().Range(0.0f, 1.0f));
}

void AIMoveBase::PlayOwnerAnim(const std::string& state, double normalizedTime) {
    if (AIBase* unit = owner.get()) {
        if (AnimationController* anim = unit->animator.get()) {
            anim->Play(state, 0, normalizedTime);
        }
    }
}

// The two offsets are drawn separately, so results fill a square: a spread of 2 around (10, 0, 5)
// gives x in 8..12 and z in 3..7.
Vec3 AIMoveBase::Spread(const Vec3& p, float spread) {
    Random& random = engine().random();
    const float a = random.Range(-spread, spread);
    const float b = random.Range(-spread, spread);
    return {p.x + a, p.y, p.z + b};
}

bool AIMoveBase::IndexOnPath() const {
    return hasPath && index >= 0 && index < static_cast<int>(currentPath.pathPoints.size());
}

void AIMoveBase::NotifyArrival() {
    if (OnGetTarget) {
        OnGetTarget();
    }
}

}  // namespace rg::game
