#pragma once
// Draws one primitive mesh with a shared material at its object's transform.
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace rg {

class MeshRenderer : public Component {
    RG_COMPONENT(MeshRenderer)
  public:
    PrimitiveType mesh = PrimitiveType::Box;
    /// Name of the shared material (content files name it; it is looked up on creation).
    std::string materialName;
    /// The shared material; null draws plain white.
    std::shared_ptr<Material> material;

  protected:
    void OnCreate() override;
};

}  // namespace rg
