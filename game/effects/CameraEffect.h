#pragma once
// The screen jitter pass on the rendering camera: while enabled, the camera's image is drawn
// through the jitter material, which shifts it by its floats "_offsetX" and "_offsetY".
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/PostProcessPass.h"

namespace rg::game {

class CameraEffect : public PostProcessPass {
    RG_COMPONENT(CameraEffect)

  public:
    /// Return the material the image is drawn through (the one CameraShake writes).
    const std::shared_ptr<Material>& mat() const { return material; }

  protected:
    void OnCreate() override;
};

/// Return the shared material called `name` ("Materials/" + name sets it up), or a free-standing
/// one without a renderer (headless tests).
std::shared_ptr<Material> SharedMaterial(const std::string& name);

}  // namespace rg::game
