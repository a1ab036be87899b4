#pragma once
// A material file (kind "material"): the starting shader, colour and floats of the shared
// material of the same name. "Materials/Floor" sets up the material every renderer naming
// "Floor" draws with.
#include <map>
#include <string>

#include "engine/render/Material.h"

namespace rg {

struct MaterialAsset {
    MaterialShader shader = MaterialShader::Lit;
    Color color{};
    std::map<std::string, float> floats;

    /// Give `material` this file's shader, colour and floats.
    void ApplyTo(Material& material) const;
};

/// Return the shader of this name ("Lit", "Unlit", "ScreenJitter"), or false.
bool ShaderFromName(const std::string& name, MaterialShader& out);

}  // namespace rg
