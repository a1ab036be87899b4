#pragma once
// The root of an interface: a rectangle of the reference resolution (1080 x 1920 canvas units),
// scaled uniformly to fit the screen; the longer side gains room, so nothing designed for the
// reference is cut off. Its object transform maps canvas units to screen pixels.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace rg {

class Canvas : public Component {
    RG_COMPONENT(Canvas)
  public:
    Vec2 referenceResolution{1080, 1920};  // canvas units
    int sortOrder = 0;                     // canvases draw in ascending order
    /// The player's interface size: the fitted scale is multiplied by it (1 fits the reference).
    float interfaceScale = 1.0f;

    /// Return the canvas size in canvas units (at least the reference on both axes).
    Vec2 size() const { return size_; }
    /// Return screen pixels per canvas unit.
    float scaleFactor() const { return scale_; }
    /// Fit the canvas to a screen of `width` x `height` pixels.
    void FitScreen(int width, int height);

  protected:
    void OnCreate() override;

  private:
    Vec2 size_{1080, 1920};
    float scale_ = 1.0f;
};

}  // namespace rg
