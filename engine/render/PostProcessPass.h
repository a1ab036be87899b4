#pragma once
// On a camera's object: while enabled, the camera's image is drawn to the screen through
// `material` instead of directly. The jitter material shifts the image by its floats
// "_offsetX" and "_offsetY", in fractions of the screen.
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace rg {

class PostProcessPass : public Component {
    RG_COMPONENT(PostProcessPass)
  public:
    /// Name of the shared material (content files name it; looked up on first draw).
    std::string materialName;
    std::shared_ptr<Material> material;
};

}  // namespace rg
