/*
 * Animates the rifle's crosshair. Each frame OnUpdate shrinks the current spread towards its
 * resting value and places the arms from it, while shots and hits start their own short effects.
 * Tuning values and widgets come from content through the registered fields.
 */
#include "game/weapons/BuQiangAimView.h"

#include <algorithm>

#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/weapons/HitMarks.h"

namespace rg::game {
namespace {

constexpr float kScopePunchScale = 1.2f;
constexpr double kScopePunchSeconds = 0.1;

}  // namespace

RG_REGISTER_COMPONENT(BuQiangAimView, "BuQiangAimView") {
    t.Field("aimImage", &BuQiangAimView::aimImage);
    t.Field("aims", &BuQiangAimView::aims);
    t.Field("hitTips", &BuQiangAimView::hitTips);
    t.Field("offsetValue", &BuQiangAimView::offsetValue);
    t.Field("startValue", &BuQiangAimView::startValue);
    t.Field("speedTime", &BuQiangAimView::speedTime, 0.0f, ranges::kMaxSeconds);
    t.Field("currentValue", &BuQiangAimView::currentValue);
    t.Field("animationCurve", &BuQiangAimView::animationCurve);
}

void BuQiangAimView::OnUpdate() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    // The spread falls by offsetValue every speedTime seconds and stops at startValue. With 30 and
    // 0.5, a frame of 0.02 s takes off 1.2 units.
    currentValue = std::max(startValue, currentValue - offsetValue / speedTime * dt);
    const float v = currentValue;
    // The order is left, right, up, down, so the arms in content must be listed the same way;
    // extra arms are ignored.
    const std::array<Vec2, 4> places{Vec2(-v, 0), Vec2(v, 0), Vec2(0, v), Vec2(0, -v)};
    for (size_t i = 0; i < aims.size() && i < places.size(); ++i) {
        if (RectTransform* arm = aims[i].get()) {
            arm->SetAnchoredPosition(places[i]);
        }
    }
}

void BuQiangAimView::OnFire() {
    if (GameObject* scope = aimImage.get()) {
        // The scale of 1.2 is an absolute target, so repeated shots do not build up on each other;
        // the curve decides how the scope gets there.
        Tween::Scale(engine(), scope->transform(), kScopePunchScale, kScopePunchSeconds)
            .SetEase(animationCurve);
    }
}

void BuQiangAimView::OnHit() {
    PlayHitMarks(engine(), hitTips, startValue, killedTween);
}

void BuQiangAimView::SetScopeVisible(bool visible) {
    if (GameObject* scope = aimImage.get()) {
        scope->SetActive(visible);
    }
}

}  // namespace rg::game
