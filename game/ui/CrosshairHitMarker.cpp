/*
 * Keeps the strongest hit reported since the last frame and turns its age into the opacity and
 * size of two images. ReportHit reaches the one registered marker and just stores a pending kind;
 * OnFrame then decides whether that kind replaces the one on screen and hands the remaining share
 * of its time to Show. The comparisons between kinds rely on HitKind's values rising with
 * strength.
 */
#include "game/ui/CrosshairHitMarker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(CrosshairHitMarker, "CrosshairHitMarker") {
    t.Field("cross", &CrosshairHitMarker::cross);
    t.Field("ring", &CrosshairHitMarker::ring);
}

namespace {

struct Look {
    Color color;
    float scale;
    Color ring{1.0f, 0.25f, 0.2f, 0.0f};  // hidden unless a kill's
};

Look LookOf(HitKind kind) {
    switch (kind) {
        case HitKind::Head:
            return {{1.0f, 0.82f, 0.2f, 1.0f}, 1.35f};
        case HitKind::Kill:
            return {{1.0f, 0.25f, 0.2f, 1.0f}, 1.6f, {1.0f, 0.25f, 0.2f, 1.0f}};
        case HitKind::HeadKill:
            return {{1.0f, 0.25f, 0.2f, 1.0f}, 1.75f, {1.0f, 0.82f, 0.2f, 1.0f}};
        default:
            return {{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f};
    }
}

}  // namespace

double CrosshairHitMarker::SecondsOf(HitKind kind) {
    switch (kind) {
        case HitKind::None:
            return 0;
        case HitKind::Body:
            return 0.25;
        case HitKind::Head:
            return 0.4;
        case HitKind::Kill:
        case HitKind::HeadKill:
            return 0.55;
    }
    return 0;
}

void CrosshairHitMarker::ReportHit(HitKind kind) {
    // With no live marker the hit is dropped.
    if (CrosshairHitMarker* marker = instance_.get()) {
        marker->pending_ = std::max(marker->pending_, kind);
    }
}

void CrosshairHitMarker::OnFirstFrame() {
    Show(0);
}

void CrosshairHitMarker::OnFrame() {
    const double now = engine().time().unscaledTime;
    if (pending_ != HitKind::None) {
        // A weaker hit never cuts a stronger one short.
        const bool stronger = pending_ >= shown_ || now - shownAt_ > SecondsOf(shown_);
        // An equal kind restarts the timer, so rapid body hits keep the mark lit; a weaker one is
        // discarded, not shown later.
        if (stronger) {
            shown_ = pending_;
            shownAt_ = now;
        }
        pending_ = HitKind::None;
    }
    const double t = now - shownAt_;
    if (shown_ == HitKind::None || t >= SecondsOf(shown_)) {
        shown_ = HitKind::None;
        Show(0);
        return;
    }
    // Falls from 1 to 0 in a straight line: a body hit 0.1 s old gives 1 - 0.1 / 0.25 = 0.6. The
    // return above keeps None's zero duration out of the division.
    Show(static_cast<float>(1.0 - t / SecondsOf(shown_)));
}

void CrosshairHitMarker::Show(float alpha) {
    const Look look = LookOf(shown_);
    if (Image* image = cross.get()) {
        image->color = Color{look.color.r, look.color.g, look.color.b, look.color.a * alpha};
        // Pops in a little larger and settles.
        const float pop = 1.0f + 0.4f * alpha * alpha;
        // A fresh kill starts at 1.6 * 1.4 = 2.24 and shrinks toward 1.6.
        image->transform().SetLocalScale(Vec3(look.scale * pop, look.scale * pop, 1));
    }
    if (Image* image = ring.get()) {
        image->color = Color{look.ring.r, look.ring.g, look.ring.b, look.ring.a * alpha};
    }
}

}  // namespace rg::game::UI
