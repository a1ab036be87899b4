#include "game/weapons/BuQiangAimView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace rg::game {
namespace {

constexpr float kScopePunchScale = 1.2f;
constexpr double kScopePunchSeconds = 0.1;
constexpr float kHitMarkTravel = 40;  // canvas units from the centre, per axis
constexpr double kHitMarkMoveSeconds = 0.1;
constexpr double kHitMarkFadeSeconds = 0.3;
// Directions of the four hit marks, in the order of hitTips.
constexpr std::array<Vec2, 4> kHitMarkDirections{Vec2(-1, -1), Vec2(1, 1), Vec2(-1, 1),
                                                 Vec2(1, -1)};

}  // namespace

RG_REGISTER_COMPONENT(BuQiangAimView, "BuQiangAimView") {
    t.Field("aimImage", &BuQiangAimView::aimImage);
    t.Field("aims", &BuQiangAimView::aims);
    t.Field("hitTips", &BuQiangAimView::hitTips);
    t.Field("offsetValue", &BuQiangAimView::offsetValue);
    t.Field("startValue", &BuQiangAimView::startValue);
    t.Field("speedTime", &BuQiangAimView::speedTime);
    t.Field("currentValue", &BuQiangAimView::currentValue);
    t.Field("animationCurve", &BuQiangAimView::animationCurve);
}

void BuQiangAimView::OnUpdate() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    currentValue = std::max(startValue, currentValue - offsetValue / speedTime * dt);
    const float v = currentValue;
    const std::array<Vec2, 4> places{Vec2(-v, 0), Vec2(v, 0), Vec2(0, v), Vec2(0, -v)};
    for (size_t i = 0; i < aims.size() && i < places.size(); ++i) {
        if (RectTransform* arm = aims[i].get()) {
            arm->SetAnchoredPosition(places[i]);
        }
    }
}

void BuQiangAimView::OnFire() {
    if (GameObject* scope = aimImage.get()) {
        Tween::Scale(engine(), scope->transform(), kScopePunchScale, kScopePunchSeconds)
            .SetEase(animationCurve);
    }
}

void BuQiangAimView::OnHit() {
    for (const TweenRef& running : killedTween) {
        running.Kill();
    }
    killedTween.clear();
    for (size_t i = 0; i < hitTips.size() && i < kHitMarkDirections.size(); ++i) {
        RectTransform* mark = hitTips[i].get();
        if (!mark) {
            continue;
        }
        const Vec2 dir = kHitMarkDirections[i];
        mark->SetAnchoredPosition(dir * startValue);
        Ref<RectTransform> markRef(mark);
        killedTween.push_back(Tween::To<Vec2>(
                                  engine(),
                                  [markRef] {
                                      const RectTransform* m = markRef.get();
                                      return m ? m->anchoredPosition() : Vec2(0, 0);
                                  },
                                  [markRef](const Vec2& p) {
                                      if (RectTransform* m = markRef.get()) {
                                          m->SetAnchoredPosition(p);
                                      }
                                  },
                                  dir * kHitMarkTravel, kHitMarkMoveSeconds)
                                  .SetTarget(ObjectRef(&mark->gameObject())));
        Image* picture = mark->gameObject().GetComponent<Image>();
        if (!picture) {
            continue;
        }
        picture->color.a = 1;
        Ref<Image> pictureRef(picture);
        killedTween.push_back(Tween::Fade(
                                  engine(),
                                  [pictureRef] {
                                      const Image* p = pictureRef.get();
                                      return p ? p->color : Color{};
                                  },
                                  [pictureRef](const Color& c) {
                                      if (Image* p = pictureRef.get()) {
                                          p->color = c;
                                      }
                                  },
                                  0.0f, kHitMarkFadeSeconds)
                                  .SetTarget(ObjectRef(&mark->gameObject())));
    }
}

void BuQiangAimView::SetScopeVisible(bool visible) {
    if (GameObject* scope = aimImage.get()) {
        scope->SetActive(visible);
    }
}

}  // namespace rg::game
