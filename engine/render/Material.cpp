/*
 * Finds material floats and shared materials by name; GetFloat and Find leave the maps as they
 * are, while Get adds what is absent.
 */
#include "engine/render/Material.h"

namespace rg {

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& name, MaterialShader shader) {
    // A new name gets a null slot here, filled below. For a name already present, `shader` is
    // ignored.
    auto& slot = materials_[name];
    if (!slot) {
        slot = std::make_shared<Material>(name, shader);
    }
    return slot;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

}  // namespace rg
