/*
 * Drives the camera's field of view, the gun model and the view kick through the phases of a hold.
 * Press and release share one zoom tween, and each kills the previous one before starting its own.
 * A shot adds a kick on top of the current view offset, and release ends that kick early. The
 * camera, crosshair and model are looked up on each use, and a missing one just drops its part of
 * the effect.
 */
#include "game/weapons/BuQiangAim.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/weapons/BuQiangAimView.h"
#include "game/weapons/BuQiangGunView.h"
#include "game/weapons/GunBase.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {
namespace {

constexpr double kZoomSeconds = 0.1;
constexpr double kRecoilSeconds = 0.2;

// Runs during static initialization, so the kind is known by name before weapon data is read;
// nothing reads the constant itself.
[[maybe_unused]] const bool kRegistered =
    AimBase::RegisterKind("BuQiangAim", [] { return std::make_unique<BuQiangAim>(); });

// A tween of the main camera's field of view (eased by `curve` when given, else the default
// ease); it ends silently if the camera goes.
TweenRef TweenFieldOfView(float to, double seconds, const Curve* curve = nullptr) {
    Camera* camera = Camera::Main();
    if (!camera) {
        return {};
    }
    Ref<Camera> ref(camera);
    // The tween starts from the field of view of the moment, so a release halfway through the
    // zoom, at 50 degrees, eases from 50 back to 60 without a jump. The 60 in the getter is only a
    // stand-by for a camera that has gone.
    Tween tween = Tween::To<float>(
                      Engine::Current(),
                      [ref] {
                          const Camera* c = ref.get();
                          return c ? c->fieldOfView : 60.0f;
                      },
                      [ref](const float& fov) {
                          if (Camera* c = ref.get()) {
                              c->fieldOfView = fov;
                          }
                      },
                      to, seconds)
                      .SetTarget(ObjectRef(&camera->gameObject()));
    if (curve) {
        tween.SetEase(*curve);
    }
    return tween;
}

}  // namespace

// Null when there is no crosshair yet or it is of another kind.
BuQiangAimView* BuQiangAim::Crosshair() const {
    return dynamic_cast<BuQiangAimView*>(gunAimView.get());
}

// The owner is known only as an IGun, so the model is reached through a cast to GunBase; null when
// there is no owner, no model or a model of another kind.
BuQiangGunView* BuQiangAim::Model() const {
    auto* gun = dynamic_cast<GunBase*>(owner);
    return gun ? dynamic_cast<BuQiangGunView*>(gun->view.get()) : nullptr;
}

void BuQiangAim::OnStartHold() {
    // The earlier zoom must stop first, or two tweens would write the field of view in the same
    // frames.
    tweener2.Kill();
    tweener2 = TweenFieldOfView(kAimFieldOfView, kZoomSeconds);
    if (BuQiangGunView* model = Model()) {
        model->MoveToAim();
    }
}

void BuQiangAim::OnFire() {
    IGunRig* rig = RigLinks::RigOf(Engine::Current());
    IViewKick* viewMove = rig ? rig->viewKick() : nullptr;
    BuQiangAimView* crosshair = Crosshair();
    const Curve curve = crosshair ? crosshair->animationCurve : Curve();
    // The curve shapes an added pitch between 0 and -10. With a start pitch of 5, a curve value of
    // 0.5 gives 5 - 5 = 0, and completion puts back exactly 5, whatever value the curve ends on.
    if (viewMove) {
        // Dragging during the kick is overwritten: the kick owns the offset until it ends.
        const Vec3 startOffset = viewMove->kickOffset();
        Ref<IViewKick> ref(viewMove);
        offsetTween =
            Tween::Value(Engine::Current(), Vec3(0, 0, 0), Vec3(kRecoilPitch, 0, 0), kRecoilSeconds,
                         [ref, startOffset](const Vec3& offset) {
                             if (IViewKick* v = ref.get()) {
                                 v->SetKickOffset(startOffset + offset);
                             }
                         })
                .SetEase(curve)
                .OnComplete([ref, startOffset] {
                    if (IViewKick* v = ref.get()) {
                        v->SetKickOffset(startOffset);
                        v->RefreshRotate();
                    }
                });
    }
    if (crosshair) {
        crosshair->OnFire();
    }
    TweenFieldOfView(kKickFieldOfView, kZoomSeconds, &curve);
}

void BuQiangAim::OnCancelHold() {
    tweener2.Kill();
    tweener2 = TweenFieldOfView(kIdleFieldOfView, kZoomSeconds);
    if (BuQiangGunView* model = Model()) {
        model->MoveToIdle();
    }
    if (offsetTween.valid()) {
        // The kick is finished rather than dropped: its completion step is what restores the start
        // offset and refreshes the rotation.
        offsetTween.Kill(true);
    }
}

// The same return to rest as a release, but without tweens. The zoom is killed before the field of
// view is written, since a running one would overwrite it on its next step.
void BuQiangAim::CancelHoldImmediately() {
    tweener2.Kill();
    if (Camera* camera = Camera::Main()) {
        camera->fieldOfView = kIdleFieldOfView;
    }
    if (BuQiangGunView* model = Model()) {
        model->MoveToIdleImmediately();
    }
    offsetTween.Kill(true);
}

}  // namespace rg::game
