/*
 * Draws the crosshair's spread: a shot raises currentValue from outside, and each update lowers it
 * again and places the arms at that distance along the axes. Hit marks run separately, on tweens
 * held in killedTween.
 */
#include "game/weapons/JiaTeLinAimView.h"

#include <algorithm>
#include <array>

#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"
#include "game/weapons/HitMarks.h"

namespace rg::game {

RG_REGISTER_COMPONENT(JiaTeLinAimView, "JiaTeLinAimView") {
    t.Field("aims", &JiaTeLinAimView::aims);
    t.Field("hitTips", &JiaTeLinAimView::hitTips);
    t.Field("offsetValue", &JiaTeLinAimView::offsetValue);
    t.Field("startValue", &JiaTeLinAimView::startValue);
    t.Field("speedTime", &JiaTeLinAimView::speedTime, 0.0f, ranges::kMaxSeconds);
    t.Field("currentValue", &JiaTeLinAimView::currentValue);
}

void JiaTeLinAimView::OnUpdate() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    // With the default values a shot sets 100 and the spread shrinks by about 41.7 units per
    // second, reaching 50 after 1.2 s, where max stops it.
    currentValue = std::max(startValue, currentValue - offsetValue / speedTime * dt);
    const float v = currentValue;
    const std::array<Vec2, 4> places{Vec2(-v, 0), Vec2(v, 0), Vec2(0, v), Vec2(0, -v)};
    for (size_t i = 0; i < aims.size() && i < places.size(); ++i) {
        if (RectTransform* arm = aims[i].get()) {
            arm->SetAnchoredPosition(places[i]);
        }
    }
}

void JiaTeLinAimView::OnHit() {
    PlayHitMarks(engine(), hitTips, startValue, killedTween);
}

}  // namespace rg::game
