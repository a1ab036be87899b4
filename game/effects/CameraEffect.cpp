/*
 * Gives the jitter pass its material by name when it is created, unless one is already set;
 * without a renderer each lookup builds a new ScreenJitter material, so nothing is shared then.
 */
#include "game/effects/CameraEffect.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace rg::game {

RG_REGISTER_COMPONENT(CameraEffect, "CameraEffect") {
    t.Field("material", &PostProcessPass::materialName);
}

std::shared_ptr<Material> SharedMaterial(const std::string& name) {
    if (auto* render = Engine::Current().GetSystem<RenderSystem>()) {
        return render->GetMaterial(name);
    }
    return std::make_shared<Material>(name, MaterialShader::ScreenJitter);
}

void CameraEffect::OnCreate() {
    if (!material && !materialName.empty()) {
        material = SharedMaterial(materialName);
    }
}

}  // namespace rg::game
