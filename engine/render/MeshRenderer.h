#pragma once
// Draws one primitive mesh with a shared material at its object's transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace rg {

class MeshRenderer : public Component {
  public:
    PrimitiveType mesh = PrimitiveType::Box;
    /// The shared material; null draws plain white.
    std::shared_ptr<Material> material;
};

}  // namespace rg
