/*
 * Passes a scene style's colours on to the renderer and the player rig's camera, looking both up
 * on each call and skipping whichever is absent.
 */
#include "game/scene/RenderStyleTarget.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/BattleController.h"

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
    const auto& links = Battle::BattleController::Instance().links;
    // The search starts at the player's root, so a camera elsewhere in the rig is found too.
    // Without a player the background stays as it is.
    Transform* rig = links.player ? links.player->root() : nullptr;
    if (!rig) {
        return;
    }
    if (Camera* camera = rig->gameObject().GetComponentInChildren<Camera>(true)) {
        camera->backgroundColor = color;
    }
}

}  // namespace rg::game
