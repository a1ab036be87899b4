/*
 * Trades the rifle model for the scope picture and back. Raising moves the part first and makes
 * the swap in a callback at the end; lowering undoes the swap first and then moves the part. Each
 * move kills the running sequence, so just one drives the part at a time. The way back uses the
 * rest pose recorded in OnFirstFrame.
 */
#include "game/weapons/BuQiangGunView.h"

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Tween.h"
#include "game/weapons/BuQiang.h"
#include "game/weapons/BuQiangAimView.h"

namespace rg::game {
namespace {

constexpr double kMoveSeconds = 0.2;

}  // namespace

RG_REGISTER_COMPONENT(BuQiangGunView, "BuQiangGunView") {
    t.Field("qiangkou", &GunView::qiangkou);
    t.Field("gun", &BuQiangGunView::gun);
}

void BuQiangGunView::OnFirstFrame() {
    if (GameObject* part = gun.get()) {
        startPosition = part->transform().localPosition();
        startRotation = part->transform().localEulerAngles();
    }
    // Set even when there is no moving part, so that MoveToIdleImmediately can still hide the
    // scope and show the model.
    isAfterStart = true;
}

// Goes from the owning rifle through its aim to the crosshair, and gives null as soon as one link
// is absent or of another type.
BuQiangAimView* BuQiangGunView::Crosshair() const {
    auto* rifle = dynamic_cast<BuQiang*>(owner);
    if (!rifle || !rifle->aim) {
        return nullptr;
    }
    return dynamic_cast<BuQiangAimView*>(rifle->aim->gunAimView.get());
}

// The model is this component's own object, so hiding it also stops this view's hooks; the
// tween system keeps running the sequence.
void BuQiangGunView::SetModelVisible(bool visible) {
    gameObject().SetActive(visible);
}

void BuQiangGunView::MoveToAim() {
    sequence.Kill();
    GameObject* part = gun.get();
    if (!part) {
        return;
    }
    // The sequence can outlive this component, so its callback goes through a handle.
    Ref<BuQiangGunView> self(this);
    sequence =
        Sequence::Create(engine())
            .Append(Tween::MoveLocal(engine(), part->transform(), kAimPosition, kMoveSeconds))
            .AppendCallback([self] {
                if (BuQiangGunView* v = self.get()) {
                    if (BuQiangAimView* crosshair = v->Crosshair()) {
                        crosshair->SetScopeVisible(true);
                    }
                    v->SetModelVisible(false);
                }
            });
}

void BuQiangGunView::MoveToIdle() {
    if (BuQiangAimView* crosshair = Crosshair()) {
        crosshair->SetScopeVisible(false);
    }
    // The model has to be visible before the move starts, or the lowering would not be seen.
    SetModelVisible(true);
    // Killing the raise also drops its callback: letting go 0.1 s into the 0.2 s move never brings
    // up the scope.
    sequence.Kill();
    if (GameObject* part = gun.get()) {
        sequence = Sequence::Create(engine()).Append(
            Tween::MoveLocal(engine(), part->transform(), startPosition, kMoveSeconds));
    }
}

void BuQiangGunView::MoveToIdleImmediately() {
    // Until the first frame the recorded pose is still all zeros, and applying it would throw the
    // part out of place.
    if (!isAfterStart) {
        return;
    }
    // A raise still running would otherwise bring the scope back after this.
    sequence.Kill();
    if (GameObject* part = gun.get()) {
        part->transform().SetLocalPosition(startPosition);
        part->transform().SetLocalRotation(QuatFromEuler(startRotation));
    }
    if (BuQiangAimView* crosshair = Crosshair()) {
        crosshair->SetScopeVisible(false);
    }
    SetModelVisible(true);
}

}  // namespace rg::game
