#pragma once
// A coloured picture filling its rect transform: a built-in sprite, optionally cut by a fill
// amount (from the left, or clockwise from the top).
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace rg {

class Image : public Graphic {
    RG_COMPONENT(Image)
  public:
    Sprite sprite = Sprite::Plain;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1, used when fillMethod is not None

    void AppendDraws(UiSystem& ui, std::vector<SpriteDraw>& out) override;
};

}  // namespace rg
