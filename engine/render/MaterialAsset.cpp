/*
 * Reads a material file into a MaterialAsset and copies such an asset onto a live Material. The
 * parser, registered for the kind "material", starts from the struct's defaults, overwrites what
 * the file gives and throws on a key it does not know, so a misspelt key is reported instead of
 * ignored. RenderSystem::GetMaterial later calls ApplyTo to set up a material it has just made.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/content/FieldCodec.h"
#include "engine/content/ResourceKinds.h"
#include "engine/content/Resources.h"

namespace rg {

namespace {

std::shared_ptr<const MaterialAsset> ParseMaterial(const JsonDocument& doc, Resources&) {
    auto asset = std::make_shared<MaterialAsset>();
    const Json& root = doc.root();
    // Ties an error to the key being read, through that key's JSON pointer into the document.
    auto context = [&](const std::string& key) {
        const std::string pointer = JsonChild("", key);
        return FieldContext{doc.file(), {}, key, nullptr, &doc, pointer};
    };
    if (!root.is_object()) {
        throw ContentError(doc.file(), doc.PosOf(""), "", "a material is a JSON object");
    }
    for (const auto& [key, value] : root.items()) {
        FieldContext ctx = context(key);
        if (key == "kind") {
            continue;
        } else if (key == "shader") {
            // The type is tested first so that a number or object here gets this error, with its
            // context, and never reaches get<std::string>().
            if (!value.is_string() || !ShaderFromName(value.get<std::string>(), asset->shader)) {
                throw ctx.Error("unknown shader " + value.dump() +
                                " (one of: Lit, Unlit, ScreenJitter)");
            }
        } else if (key == "color") {
            FieldCodec<Color>::Read(value, asset->color, ctx);
        } else if (key == "floats") {
            if (!value.is_object()) {
                throw ctx.Error("expected an object of name: number");
            }
            for (const auto& [name, number] : value.items()) {
                FieldContext member = ctx.Member(name);
                FieldCodec<float>::Read(number, asset->floats[name], member);
            }
        } else {
            throw ctx.Error("unknown key (a material has shader, color and floats)");
        }
    }
    return asset;
}

}  // namespace

// An unknown name leaves `out` as it was.
bool ShaderFromName(const std::string& name, MaterialShader& out) {
    if (name == "Lit") {
        out = MaterialShader::Lit;
    } else if (name == "Unlit") {
        out = MaterialShader::Unlit;
    } else if (name == "ScreenJitter") {
        out = MaterialShader::ScreenJitter;
    } else {
        return false;
    }
    return true;
}

// Shader and colour are overwritten even when the file omitted them, with the asset's defaults.
// Floats merge: one that the material has and the file lacks stays.
void MaterialAsset::ApplyTo(Material& material) const {
    material.SetShader(shader);
    material.SetColor(color);
    for (const auto& [name, value] : floats) {
        material.SetFloat(name, value);
    }
}

RG_REGISTER_RESOURCE_KIND(MaterialAsset, "material", &ParseMaterial);

}  // namespace rg
