#include "game/effects/CameraEffect.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace rg::game {

RG_REGISTER_COMPONENT(CameraEffect, "CameraEffect") {
    t.Field("material", &CameraEffect::materialName);
}

std::shared_ptr<Material> JitterMaterial(const std::string& name) {
    auto* render = Engine::Current().GetSystem<RenderSystem>();
    return render ? render->materials().Get(name, MaterialShader::ScreenJitter) : nullptr;
}

void CameraEffect::OnCreate() {
    if (!material) {
        material = JitterMaterial(materialName);
    }
}

}  // namespace rg::game
