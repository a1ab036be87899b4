/*
 * Turns a JSON document into a checked scene: its settings, its tree of root objects and the
 * resource paths their fields name. The Describe functions tie each settings member to its JSON
 * key, and SceneFile::Parse reads the settings object through them. Parse then builds the roots
 * with ParseTemplateNode, which adds what it meets to one shared FileLinks. References are
 * resolved last, and a failed check throws, so the caller gets a complete scene or none.
 */
#include "engine/content/SceneFile.h"

#include "engine/content/Resources.h"

namespace rg {

void NavMeshSettings::Describe(RecordBuilder<NavMeshSettings>& r) {
    r.Field("cellSize", &NavMeshSettings::cellSize);
    r.Field("cellHeight", &NavMeshSettings::cellHeight);
    r.Field("agentHeight", &NavMeshSettings::agentHeight);
    r.Field("agentRadius", &NavMeshSettings::agentRadius);
    r.Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb);
    r.Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope);
}

void FogSettings::Describe(RecordBuilder<FogSettings>& r) {
    r.Field("enabled", &FogSettings::enabled);
    r.Field("color", &FogSettings::color);
    r.Field("start", &FogSettings::start);
    r.Field("end", &FogSettings::end);
}

void SkyLookSettings::Describe(RecordBuilder<SkyLookSettings>& r) {
    r.Field("enabled", &SkyLookSettings::enabled);
    r.Field("zenith", &SkyLookSettings::zenith);
    r.Field("horizon", &SkyLookSettings::horizon);
    r.Field("ground", &SkyLookSettings::ground);
    r.Field("sun", &SkyLookSettings::sun);
    r.Field("sunColor", &SkyLookSettings::sunColor);
    r.Field("ambient", &SkyLookSettings::ambient);
    r.Field("shadows", &SkyLookSettings::shadows);
}

void SceneSettings::Describe(RecordBuilder<SceneSettings>& r) {
    r.Field("navMesh", &SceneSettings::navMesh);
    r.Field("ambient", &SceneSettings::ambient);
    r.Field("fog", &SceneSettings::fog);
    r.Field("sky", &SceneSettings::sky);
}

std::shared_ptr<const SceneFile> SceneFile::Parse(std::shared_ptr<const JsonDocument> doc,
                                                  Resources& resources) {
    auto out = std::shared_ptr<SceneFile>(new SceneFile());
    // The document is stored before anything is read because the components parsed below keep raw
    // pointers into it; owning it here keeps them valid as long as the scene file lives.
    out->doc_ = std::move(doc);
    const JsonDocument& d = *out->doc_;
    const Json& root = d.root();
    if (!root.is_object()) {
        throw ContentError(d.file(), d.PosOf(""), "", "a scene file must be an object");
    }
    // Refusing other keys up front makes a misspelt "settings" an error instead of a scene that
    // quietly runs on the defaults.
    for (const auto& [key, value] : root.items()) {
        if (key != "kind" && key != "settings" && key != "roots") {
            throw ContentError(d.file(), d.PosOf(JsonChild("", key)), key,
                               "unknown scene key (expected kind, settings and roots)");
        }
    }
    if (root.contains("settings")) {
        FieldContext ctx{d.file(), {}, "settings", nullptr, &d, "/settings"};
        ctx.field.clear();  // member names read better without a prefix
        FieldCodec<SceneSettings>::Read(root["settings"], out->settings_, ctx);
    }
    CheckKind(d, "scene");
    FileLinks links;
    if (root.contains("roots")) {
        if (!root["roots"].is_array()) {
            throw ContentError(d.file(), d.PosOf("/roots"), "roots", "expected a list of objects");
        }
        for (size_t i = 0; i < root["roots"].size(); ++i) {
            out->roots_.push_back(ParseTemplateNode(d, JsonChild("/roots", i), resources, links));
        }
    }
    const auto& roots = out->roots_;
    // A reference may name a root further down the list, so the check waits until every root is
    // parsed.
    CheckReferences(links.references, [&](const std::string& p) { return FindNode(roots, p); });
    out->resourceUses_ = std::move(links.resourceUses);
    return out;
}

}  // namespace rg
