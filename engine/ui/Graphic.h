#pragma once
// The base of everything an interface draws (images, texts). Graphics draw in tree order, a
// parent before its children, and the last one drawn under the pointer is the one it hits.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/RenderDevice.h"

namespace rg {

class RectTransform;
class UiSystem;

class Graphic : public Component {
  public:
    /// Colour, multiplied by the alpha of every alpha group above.
    Color color{};
    /// Whether the pointer hits this graphic.
    bool raycastTarget = true;

    /// Return the colour as drawn: the colour, the tint (a non-interactable button dims it) and
    /// the alpha groups above.
    Color drawColor() const;
    /// Set a multiplier of the colour (buttons use it for their dimmed look).
    void SetTint(const Color& tint) { tint_ = tint; }
    /// Return the rect transform this graphic fills, or null.
    RectTransform* rectTransform() const;
    /// Append this frame's quads.
    virtual void AppendDraws(UiSystem& ui, std::vector<SpriteDraw>& out) = 0;

  private:
    Color tint_{};
};

}  // namespace rg
