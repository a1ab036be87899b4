/*
 * Fits the interface root to the screen. Creation makes sure there is a rect transform, then runs
 * the first fit; later calls to FitScreen redo the layout only when scale, size or position has
 * changed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace rg {

RG_REGISTER_COMPONENT(Canvas, "Canvas") {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("sortOrder", &Canvas::sortOrder);
}

void Canvas::OnCreate() {
    if (!gameObject().GetComponent<RectTransform>()) {
        gameObject().AddComponent<RectTransform>();
    }
    if (const Screen* s = engine().GetSystem<Screen>()) {
        FitScreen(s->width(), s->height());
    } else {
        // Without a screen the default 1080 x 1920 reference fits at scale 0.5.
        FitScreen(540, 960);
    }
}

void Canvas::FitScreen(int width, int height) {
    // At least one pixel, so the scale cannot become zero through the screen size and divide by
    // zero below.
    const float w = float(std::max(1, width));
    const float h = float(std::max(1, height));
    // The tighter axis decides: 1080 x 2400 pixels gives min(1, 1.25) = 1 and a canvas of 1080 x
    // 2400 units.
    const float scale =
        std::min(w / referenceResolution.x, h / referenceResolution.y) * interfaceScale;
    const Vec2 size(w / scale, h / scale);
    Transform& t = transform();
    const Vec3 position(w * 0.5f, h * 0.5f, 0);
    if (scale != scale_ || size != size_ || t.localPosition() != position) {
        scale_ = scale;
        size_ = size;
        t.SetLocalPosition(position);
        t.SetLocalRotation(Quat(1, 0, 0, 0));
        t.SetLocalScale({scale, scale, 1});
        if (auto* rt = gameObject().GetComponent<RectTransform>()) {
            rt->LayoutBranch();  // every element measures from the canvas's new size
        }
    }
}

}  // namespace rg
