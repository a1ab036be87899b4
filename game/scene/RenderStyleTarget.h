#pragma once
#include "game/scene/SceneStyleController.h"

namespace rg {
class Engine;
}

namespace rg::game {

/// Scene styles on the renderer: shared materials by name, the global fog colour and the
/// background of the first camera in the player rig.
class RenderStyleTarget : public IStyleTarget {
  public:
    /// Colour through `engine`'s render system (skipped while it has none).
    explicit RenderStyleTarget(Engine& engine) : engine_(engine) {}

    void SetMaterialColor(const std::string& material, const Color& color) override;
    void SetFogColor(const Color& color) override;
    void SetRigCameraBackground(const Color& color) override;

  private:
    Engine& engine_;
};

}  // namespace rg::game
