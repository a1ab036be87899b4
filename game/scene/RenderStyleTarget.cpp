/*
 * Passes a scene style's colours on to the render system and the player rig's camera. Each setter
 * looks its destination up when called, so a colour sent before that destination exists is
 * dropped, not kept for later.
 */
#include "game/scene/RenderStyleTarget.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace rg::game {

void RenderStyleTarget::SetMaterialColor(const std::string& material, const Color& color) {
    if (RenderSystem* render = engine_.GetSystem<RenderSystem>()) {
        render->GetMaterial(material)->SetColor(color);
    }
}

void RenderStyleTarget::SetFogColor(const Color& color) {
    if (RenderSystem* render = engine_.GetSystem<RenderSystem>()) {
        render->settings().fogColor = color;
    }
}

void RenderStyleTarget::SetRigCameraBackground(const Color& color) {
    // Calling an empty std::function throws, hence the test before the call.
    Transform* rig = rigRoot_ ? rigRoot_() : nullptr;
    if (!rig) {
        return;
    }
    if (Camera* camera = rig->gameObject().GetComponentInChildren<Camera>(true)) {
        camera->backgroundColor = color;
    }
}

}  // namespace rg::game
