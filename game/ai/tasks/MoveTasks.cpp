/*
 * Turns behaviour-tree steps into orders for the unit's AIMoveBase. On start a task finds its unit
 * through MAction::OnStart and may give one order; ticks then poll the mover's isMove flag or, for
 * a chase, measure the distance and repeat the order. Ending a walking task stops the mover, so
 * its order does not outlast it. A missing unit or mover makes the polling tasks succeed, which
 * lets the tree go on.
 */
#include "game/ai/tasks/MoveTasks.h"

#include "engine/bt/TaskRegistry.h"
#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ai/AIAttackController.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIMoveBase.h"

namespace rg::game {

RG_REGISTER_TASK(MovePath, "MovePath") {
    t.Field("timer", &MovePath::timer, 0.0f, ranges::kMaxSeconds);
}
RG_REGISTER_TASK(MoveToTarget, "MoveToTarget") {
    t.Field("timer", &MoveToTarget::timer, 0.0f, ranges::kMaxSeconds);
}
RG_REGISTER_TASK(MoveToBox, "MoveToBox") {
    t.Field("timer", &MoveToBox::timer, 0.0f, ranges::kMaxSeconds);
}
RG_REGISTER_TASK(ResetMove, "ResetMove") {}

namespace {

constexpr float kChasePeriod = 0.5f;    // seconds between two chase orders
constexpr float kReachDistance = 1.0f;  // meters

AIMoveBase* MoverOf(AIBase* unit) {
    return unit ? unit->aiMove.get() : nullptr;
}

void Stop(AIBase* unit) {
    if (AIMoveBase* move = MoverOf(unit)) {
        move->StopMove();
    }
}

TaskStatus RunningWhileMoving(AIBase* unit) {
    AIMoveBase* move = MoverOf(unit);
    return move && move->isMove ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace

void MovePath::OnStart() {
    MAction::OnStart();
    AIBase* u = unit();
    AIMoveBase* move = MoverOf(u);
    // With fewer than two points there is no leg to walk: no order is given, and the tick succeeds
    // as soon as the mover is idle.
    if (move && u->aIMovePathData.pathPoints.size() >= 2) {
        move->StartMove(u->aIMovePathData);
    }
}

TaskStatus MovePath::OnTick() {
    return RunningWhileMoving(unit());
}

void MovePath::OnEnd() {
    Stop(unit());
}

TaskStatus MoveToTarget::OnTick() {
    AIBase* u = unit();
    if (!u) {
        return TaskStatus::Success;
    }
    IHurtObject* chased = targets().moveTarget.get();
    if (!chased || chased->isDie()) {
        Stop(u);
        return TaskStatus::Success;
    }
    // The first order waits for the timer too: with ticks of 0.2 s starting from 0, it goes out on
    // the third tick, at 0.6 s.
    timer += static_cast<float>(deltaTime());
    if (timer > kChasePeriod) {
        timer = 0;
        if (AIMoveBase* move = MoverOf(u)) {
            move->MoveToTransform(chased->view());
        }
    }
    const float d = glm::distance(chased->view().position(), owner().transform().position());
    return d < kReachDistance ? TaskStatus::Success : TaskStatus::Running;
}

void MoveToTarget::OnEnd() {
    Stop(unit());
}

void MoveToBox::OnStart() {
    MAction::OnStart();
    AIBase* u = unit();
    AIMoveBase* move = MoverOf(u);
    GameObject* box = u ? u->engine().Find("EndBox") : nullptr;
    if (!move || !box) {
        return;
    }
    Random& random = u->engine().random();
    // The distances are drawn per axis. With a = 3, sa = -1, b = 4 and sb = 1 the spot lies 3
    // behind the box and 4 to its right, 5 units away.
    const float a = random.Range(2.0f, 10.0f);
    const float sa = random.Range(-1.0f, 1.0f) > 0 ? 1.0f : -1.0f;
    const float b = random.Range(2.0f, 10.0f);
    const float sb = random.Range(-1.0f, 1.0f) > 0 ? 1.0f : -1.0f;
    const Transform& t = box->transform();
    move->MoveToVector3(t.position() + t.forward() * a * sa + t.right() * b * sb);
    move->SetSpeedValue(move->SetSpeed * 3);
}

TaskStatus MoveToBox::OnTick() {
    return RunningWhileMoving(unit());
}

void MoveToBox::OnEnd() {
    Stop(unit());
}

void ResetMove::OnStart() {
    MAction::OnStart();
    if (AIMoveBase* move = MoverOf(unit())) {
        move->ResetIndex();
    }
}

}  // namespace rg::game
