/*
 * Two independent tweens drive the shakes: one turns this object's own transform, the other moves
 * an offset kept in from_ and copies it into the material that the camera pass draws through. Each
 * kind has its own handle, and starting one kills only the earlier tween of that kind, so both can
 * run at once. The comfort scale is read once at the start, so a changed setting reaches the next
 * shake rather than the running one.
 */
#include "game/effects/CameraShake.h"

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/core/Comfort.h"

namespace rg::game {
namespace {

constexpr int kVibrato = 10;
constexpr float kRandomness = 90;

}  // namespace

RG_REGISTER_COMPONENT(CameraShake, "CameraShake") {
    t.Field("material", &CameraShake::materialName);
    t.Field("cameraEffect", &CameraShake::cameraEffect);
}

void CameraShake::OnCreate() {
    // A material assigned beforehand wins over the name. With neither, it stays null and the
    // jitter skips its writes.
    if (!material && !materialName.empty()) {
        material = SharedMaterial(materialName);
    }
    // The jitter pass draws only while a jitter runs.
    if (CameraEffect* effect = cameraEffect.get()) {
        effect->SetEnabled(false);
    }
}

void CameraShake::Shake(float strength) {
    Haptics::Of(engine()).MediumImpact();
    const float comfort = Comfort::ShakeScaleOf(engine());
    // The old tween has to stop first, or two shakes would drive the same rotation.
    tweener.Kill();
    transform().SetLocalPosition(Vec3(0, 0, 0));
    tweener = Tween::ShakeRotation(engine(), transform(),
                                   ShakeSettings{.duration = kShakeSeconds,
                                                 .strength = Vec3(strength * comfort),
                                                 .vibrato = kVibrato,
                                                 .randomness = kRandomness,
                                                 .fadeOut = true,
                                                 .randomiseEveryAxis = true});
}

void CameraShake::EffectShake() {
    // The tween reads its value through the getter below, so a restarted jitter begins from zero
    // and not from the last offset of the one it replaces.
    from_ = Vec3(0, 0, 0);
    if (CameraEffect* effect = cameraEffect.get()) {
        effect->SetEnabled(true);
    }
    effectTweener.Kill();
    // With a comfort scale of 0.5 this gives 0.03 * 0.5 = 0.015 on x and y.
    const float strength = kJitterStrength * Comfort::ShakeScaleOf(engine());
    // The callbacks hold this handle instead of a bare pointer, so each can find the component
    // gone and do nothing.
    Ref<CameraShake> self(this);
    effectTweener = Tween::Shake(
                        engine(), [self] { return self ? self->from_ : Vec3(0, 0, 0); },
                        [self](const Vec3& v) {
                            if (CameraShake* s = self.get()) {
                                s->from_ = v;
                                if (s->material) {
                                    s->material->SetFloat("_offsetX", v.x);
                                    s->material->SetFloat("_offsetY", v.y);
                                }
                            }
                        },
                        ShakeSettings{.duration = kJitterSeconds,
                                      .strength = Vec3(strength, strength, 0),
                                      .vibrato = kVibrato,
                                      .randomness = kRandomness,
                                      .fadeOut = true,
                                      .randomiseEveryAxis = true})
                        .SetTarget(ObjectRef(&gameObject()))
                        .OnComplete([self] {
                            if (CameraShake* s = self.get()) {
                                if (CameraEffect* effect = s->cameraEffect.get()) {
                                    effect->SetEnabled(false);
                                }
                            }
                        });
}

}  // namespace rg::game
