#pragma once
#include <functional>
#include <utility>

#include "game/scene/SceneStyleController.h"

namespace rg {
class Engine;
class Transform;
}  // namespace rg

namespace rg::game {

/// Scene styles on the renderer: shared materials by name, the global fog colour and the
/// background of the first camera in the player rig. The rig lives above the scene style, so
/// the game hands in how to find it when it sets the target up.
class RenderStyleTarget : public IStyleTarget {
  public:
    /// Colour through `engine`'s render system (skipped while it has none); `rigRoot` returns the
    /// player rig's root, or null before it exists.
    RenderStyleTarget(Engine& engine, std::function<Transform*()> rigRoot)
        : engine_(engine), rigRoot_(std::move(rigRoot)) {}

    void SetMaterialColor(const std::string& material, const Color& color) override;
    void SetFogColor(const Color& color) override;
    void SetRigCameraBackground(const Color& color) override;

  private:
    Engine& engine_;
    std::function<Transform*()> rigRoot_;
};

}  // namespace rg::game
