/*
 * Exposes the renderer's shape and material name to content, and on creation turns the name into
 * the shared material held by the render system.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace rg {

RG_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer") {
    t.Field("mesh", &MeshRenderer::mesh,
            {{"Box", PrimitiveType::Box},
             {"Sphere", PrimitiveType::Sphere},
             {"Capsule", PrimitiveType::Capsule},
             {"Cylinder", PrimitiveType::Cylinder},
             {"Cone", PrimitiveType::Cone},
             {"Plane", PrimitiveType::Plane}});
    t.NameField("material", &MeshRenderer::materialName, "Materials/", "material");
}

void MeshRenderer::OnCreate() {
    // A material set beforehand is kept. Without a render system it stays null, and
    // GatherRenderers looks the name up when drawing.
    if (!material && !materialName.empty()) {
        if (RenderSystem* r = engine().GetSystem<RenderSystem>()) {
            material = r->GetMaterial(materialName);
        }
    }
}

}  // namespace rg
