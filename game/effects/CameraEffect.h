#pragma once
// The screen jitter pass on the rendering camera: while enabled, the camera's image is drawn
// through the jitter material, which shifts it by its floats "_offsetX" and "_offsetY".
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/PostProcessPass.h"

namespace rg::game {

class CameraEffect : public PostProcessPass {
    RG_COMPONENT(CameraEffect)

  public:
    /// Name of the shared jitter material (the same one CameraShake writes).
    std::string materialName = "ScreenJitter";

    /// Return the material the image is drawn through.
    const std::shared_ptr<Material>& mat() const { return material; }

  protected:
    void OnCreate() override;
};

/// Return the shared jitter material called `name` (made on first use), or null without a
/// renderer.
std::shared_ptr<Material> JitterMaterial(const std::string& name);

}  // namespace rg::game
