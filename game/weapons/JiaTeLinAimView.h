#pragma once
// The Gatling's crosshair ("Aim/Aim_JiaTeLin"): four arms that a shot throws open and that
// close back to their rest distance, and four hit marks that fly out and fade on a hit.
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "game/weapons/GunAimView.h"

namespace rg::game {

class JiaTeLinAimView : public GunAimView {
    RG_COMPONENT(JiaTeLinAimView)

  public:
    /// The crosshair arms: left, right, up, down.
    std::vector<Ref<RectTransform>> aims;
    /// The hit marks, each with an image on its object.
    std::vector<Ref<RectTransform>> hitTips;
    /// Spread a shot adds, canvas units.
    float offsetValue = 50;
    /// Rest distance of the arms from the centre, canvas units.
    float startValue = 50;
    /// Seconds for the spread to shrink by offsetValue.
    float speedTime = 1.2f;
    /// Current distance of the arms, canvas units.
    float currentValue = 50;
    /// The running hit-mark tweens.
    std::vector<TweenRef> killedTween;

    /// Close the arms towards their rest distance and place them.
    void OnUpdate() override;
    /// Fly the hit marks out from the centre and fade them.
    void OnHit() override;
};

}  // namespace rg::game
