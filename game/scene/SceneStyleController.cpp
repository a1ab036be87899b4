/*
 * Holds the built-in scene styles and applies one by index or directly, through the target that
 * does the colouring. Init has to run before a style is chosen by index, since until then the list
 * is empty and every index throws.
 */
#include "game/scene/SceneStyleController.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace rg::game {

RG_REGISTER_COMPONENT(SceneStyleController, "SceneStyleController") {
    t.Field("dimian", &SceneStyleController::dimian);
    t.Field("zhuZi", &SceneStyleController::zhuZi);
}

Color Rgba255(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// Appends without clearing, so a second call would leave four styles instead of two.
void SceneStyleController::Init() {
    styleItems.push_back({Rgba255(255, 255, 255), Rgba255(189, 177, 255), Rgba255(64, 189, 239),
                          Rgba255(96, 228, 251)});
    styleItems.push_back({Rgba255(157, 157, 219), Rgba255(189, 177, 255), Rgba255(86, 56, 118),
                          Rgba255(157, 157, 219)});
}

void SceneStyleController::ChangeSceneStyle(int index) {
    // Checked before the target, so a bad index throws even with no renderer. After one Init, 0
    // and 1 are valid.
    if (index < 0 || index >= static_cast<int>(styleItems.size())) {
        throw std::out_of_range("no scene style " + std::to_string(index) + " (Init builds " +
                                std::to_string(styleItems.size()) + ")");
    }
    ChangeSceneStyle(styleItems[static_cast<size_t>(index)]);
}

void SceneStyleController::ChangeSceneStyle(const StyleItem& styleItem) {
    if (!target_) {
        log::Warn("scene style not applied: no renderer to colour");
        return;
    }
    target_->SetMaterialColor(dimian, styleItem.dimianColor);
    target_->SetMaterialColor(zhuZi, styleItem.zhuzhiColor);
    target_->SetFogColor(styleItem.fogColor);
    target_->SetRigCameraBackground(styleItem.cameraColor);
}

}  // namespace rg::game
