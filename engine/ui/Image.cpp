/*
 * Turns an image into at most one quad per frame. The corners come from the rect transform, the
 * colour from the graphic's tint and alpha groups, and the shape from the sprite; images that
 * would show nothing add no quad.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace rg {

RG_REGISTER_COMPONENT(Image, "Image") {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Field("sprite", &Image::sprite,
            {{"Plain", Sprite::Plain},
             {"Rounded", Sprite::Rounded},
             {"Circle", Sprite::Circle},
             {"Ring", Sprite::Ring},
             {"Coin", Sprite::Coin},
             {"Star", Sprite::Star},
             {"Check", Sprite::Check},
             {"Cross", Sprite::Cross},
             {"Lock", Sprite::Lock},
             {"Play", Sprite::Play},
             {"Rifle", Sprite::Rifle},
             {"Gatling", Sprite::Gatling},
             {"Rocket", Sprite::Rocket}});
    t.Field("fillMethod", &Image::fillMethod,
            {{"None", FillMethod::None},
             {"Horizontal", FillMethod::Horizontal},
             {"Radial", FillMethod::Radial}});
    t.Field("fillAmount", &Image::fillAmount, 0.0f, 1.0f);
}

void Image::AppendDraws(UiSystem& ui, std::vector<SpriteDraw>& out) {
    const RectTransform* rt = rectTransform();
    if (!rt) {
        return;
    }
    SpriteDraw d;
    d.corners = rt->screenCorners();
    // Edge lengths from corner 0 to its neighbours 1 and 3, so they hold for a rotated rect too.
    d.size = {glm::length(d.corners[1] - d.corners[0]), glm::length(d.corners[3] - d.corners[0])};
    d.color = drawColor();
    d.shape = ShapeOf(sprite);
    // Only sprites drawn from a texture ask the interface system for one; the other shapes carry
    // 0.
    d.texture = d.shape == SpriteShape::Texture ? ui.IconTexture(sprite) : 0;
    d.fill = fillMethod;
    // The field is public and code can set it outside its range, so it is clamped here.
    d.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    // The fill amount counts only with a fill method: at None, an amount of 0 still draws the
    // whole image.
    if (d.color.a <= 0.0f || (d.fill != FillMethod::None && d.fillAmount <= 0.0f)) {
        return;  // nothing to see
    }
    out.push_back(d);
}

}  // namespace rg
