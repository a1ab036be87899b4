/*
 * Plays the hit flash of a crosshair by restarting two tweens per mark, one for position and one
 * for alpha. The caller keeps the list of running tweens and must pass the same one each time,
 * since that is how a new hit finds and stops the previous flash.
 */
#include "game/weapons/HitMarks.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace rg::game {
namespace {

constexpr float kHitMarkTravel = 40;  // canvas units from the centre, per axis
constexpr double kHitMarkMoveSeconds = 0.1;
constexpr double kHitMarkFadeSeconds = 0.3;
// Directions of the four hit marks, in the order of the marks.
constexpr std::array<Vec2, 4> kHitMarkDirections{Vec2(-1, -1), Vec2(1, 1), Vec2(-1, 1),
                                                 Vec2(1, -1)};

}  // namespace

void PlayHitMarks(Engine& engine, const std::vector<Ref<RectTransform>>& marks, float startValue,
                  std::vector<TweenRef>& running) {
    // Tweens left from an earlier hit would keep writing the same positions and colours as the new
    // ones.
    for (const TweenRef& tween : running) {
        tween.Kill();
    }
    running.clear();
    // Both sizes bound the loop: marks beyond the fourth are ignored, and a shorter list is fine.
    for (size_t i = 0; i < marks.size() && i < kHitMarkDirections.size(); ++i) {
        RectTransform* mark = marks[i].get();
        if (!mark) {
            continue;
        }
        const Vec2 dir = kHitMarkDirections[i];
        // With a startValue of 10, the first mark jumps to (-10, -10) and flies to (-40, -40).
        mark->SetAnchoredPosition(dir * startValue);
        Ref<RectTransform> markRef(mark);
        running.push_back(Tween::To<Vec2>(
                              engine,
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
        // A mark without a picture still moves; only its fade is left out.
        if (!picture) {
            continue;
        }
        // The previous fade left alpha at 0, or partway if it was killed, so the mark would start
        // dim or invisible.
        picture->color.a = 1;
        Ref<Image> pictureRef(picture);
        // The fade outlasts the move by 0.2 s, so the mark rests at its end point while it
        // vanishes.
        running.push_back(Tween::Fade(
                              engine,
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

}  // namespace rg::game
