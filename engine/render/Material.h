#pragma once
// Materials are shared by name: every renderer that names "Floor" draws with the same Material,
// so changing its colour recolours all of them in the same frame.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Types.h"

namespace rg {

/// How a material is drawn.
enum class MaterialShader {
    Lit,          // shaded by the sun and the sky, shadowed, fogged
    Unlit,        // its colour only, fogged
    ScreenJitter  // post-process: the camera image shifted by the floats "_offsetX", "_offsetY"
};

/// Detail a lit material draws into its surface from the world position, so a floor or a wall is
/// not one flat colour (material float "_pattern", tile size "_patternScale" in metres).
enum class SurfacePattern : int { None = 0, Noise = 1, Planks = 2, Bricks = 3, Tiles = 4 };

class Material {
  public:
    explicit Material(std::string name, MaterialShader shader = MaterialShader::Lit)
        : name_(std::move(name)), shader_(shader) {}

    const std::string& name() const { return name_; }
    MaterialShader shader() const { return shader_; }
    void SetShader(MaterialShader shader) { shader_ = shader; }
    /// The main colour.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    /// Return a float property, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    /// Return whether a float property was set.
    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

  private:
    std::string name_;
    MaterialShader shader_;
    Color color_{};
    std::map<std::string, float, std::less<>> floats_;
};

/// The shared materials of a run, by name.
class MaterialLibrary {
  public:
    /// Return the material of this name, making it (lit, white) on first use.
    std::shared_ptr<Material> Get(const std::string& name,
                                  MaterialShader shader = MaterialShader::Lit);
    /// Return the material of this name, or null.
    std::shared_ptr<Material> Find(std::string_view name) const;
    size_t size() const { return materials_.size(); }

  private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace rg
