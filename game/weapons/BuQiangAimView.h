#pragma once
// The rifle's crosshair ("Aim/Aim_BuQiang"): four arms around the centre, four hit marks that
// fly out and fade on a hit, and the scope picture shown while aimed.
#include <array>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "game/weapons/GunAimView.h"

namespace rg::game {

class BuQiangAimView : public GunAimView {
    RG_COMPONENT(BuQiangAimView)

  public:
    /// The scope picture, shown while aiming.
    ObjectRef aimImage;
    /// The crosshair arms: left, right, up, down.
    std::vector<Ref<RectTransform>> aims;
    /// The hit marks, each with an image on its object.
    std::vector<Ref<RectTransform>> hitTips;
    /// Spread a shot adds (nothing adds it on the rifle), canvas units.
    float offsetValue = 50;
    /// Rest distance of the arms from the centre, canvas units.
    float startValue = 50;
    /// Seconds for the spread to shrink by offsetValue.
    float speedTime = 1.2f;
    /// Current distance of the arms, canvas units.
    float currentValue = 50;
    /// Ease of the recoil, the zoom kick and the scope punch (rises and falls back).
    Curve animationCurve;
    /// The running hit-mark tweens.
    std::vector<TweenRef> killedTween;

    /// Close the arms back towards their rest distance and place them.
    void OnUpdate() override;
    /// Punch the scope picture.
    void OnFire() override;
    /// Fly the hit marks out from the centre and fade them.
    void OnHit() override;
    /// Show or hide the scope picture.
    void SetScopeVisible(bool visible);
};

}  // namespace rg::game
