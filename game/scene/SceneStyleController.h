#pragma once
// Recolours the level: two colour styles applied to the shared floor and pillar materials, the
// fog and the background of the player's camera.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Types.h"
#include "game/core/MonoSingleton.h"

namespace rg::game {

/// Where a style's colours go: the renderer's shared materials, fog and the rig's camera.
class IStyleTarget {
  public:
    virtual ~IStyleTarget() = default;
    /// Set the main colour of the shared material `material`.
    virtual void SetMaterialColor(const std::string& material, const Color& color) = 0;
    /// Set the global fog colour.
    virtual void SetFogColor(const Color& color) = 0;
    /// Set the background colour of the first camera in the player rig.
    virtual void SetRigCameraBackground(const Color& color) = 0;
};

class SceneStyleController : public WF::MonoSingleton<SceneStyleController> {
    RG_COMPONENT(SceneStyleController)
  public:
    static constexpr const char* kObjectName = "SceneStyleController";

    /// One colour style.
    struct StyleItem {
        Color fogColor;
        Color dimianColor;  ///< floors
        Color zhuzhiColor;  ///< pillars
        Color cameraColor;  ///< the player's camera background
    };

    /// The shared material of the level floors.
    std::string dimian = "dimian";
    /// The shared material of the level pillars.
    std::string zhuZi = "zhuZi";
    /// The styles; filled by Init.
    std::vector<StyleItem> styleItems;

    /// Append style 0, then style 1.
    void Init();
    /// Apply style `index` (0 or 1); an index without a style is refused.
    void ChangeSceneStyle(int index);
    /// Apply `styleItem` to the floors, pillars, fog and camera.
    void ChangeSceneStyle(const StyleItem& styleItem);

    /// Send the colours to `target` (the renderer once it is up).
    void SetTarget(std::shared_ptr<IStyleTarget> target) { target_ = std::move(target); }

  private:
    std::shared_ptr<IStyleTarget> target_;
};

/// Return a colour from 8-bit channels (each c becomes c / 255).
Color Rgba255(int r, int g, int b, int a = 255);

}  // namespace rg::game
