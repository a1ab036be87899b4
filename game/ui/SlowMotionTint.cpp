/*
 * Turns the game clock's scale into a strength each frame and writes it to the images' alpha only
 * when it changes.
 */
#include "game/ui/SlowMotionTint.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(SlowMotionTint, "SlowMotionTint") {
    t.Field("tint", &SlowMotionTint::tint);
    t.Field("edges", &SlowMotionTint::edges);
}

float SlowMotionTint::StrengthAt(double timeScale) {
    // A clock at a third of real speed or slower shows the cue in full.
    constexpr double kFullAt = 0.35;
    if (timeScale >= 1) {
        return 0;
    }
    // Half speed gives 0.5 / 0.65, about 0.77; below 0.35 the quotient passes 1 and is clamped.
    return static_cast<float>(std::clamp((1 - timeScale) / (1 - kFullAt), 0.0, 1.0));
}

void SlowMotionTint::OnFirstFrame() {
    Show(0);
}

void SlowMotionTint::OnFrame() {
    const float target = engine().paused() ? 0.0f : StrengthAt(engine().time().timeScale);
    if (target != strength_) {
        Show(target);
    }
}

void SlowMotionTint::Show(float strength) {
    strength_ = strength;
    if (Image* image = tint.get()) {
        // The tint peaks at 0.25 while the edges reach 0.5, so the middle of the view stays
        // clearer.
        image->color.a = kFullAlpha * 0.5f * strength;
    }
    for (const Ref<Image>& ref : edges) {
        if (Image* edge = ref.get()) {
            edge->color.a = kFullAlpha * strength;
        }
    }
}

}  // namespace rg::game::UI
