#pragma once
// Scene files: a list of root objects plus the scene's settings.
//
//     { "kind": "scene",
//       "settings": { "ambient": [80, 80, 90, 255],
//                     "fog": { "enabled": true, "color": [150, 160, 170, 255],
//                              "start": 40, "end": 250 },
//                     "navMesh": { "cellSize": 0.3, "agentRadius": 0.5 } },
//       "roots": [ { "name": "Ground" }, { "template": "Units/Soldier", "position": [4, 0, 9] } ] }
//
// A loaded scene carries its settings as SceneSettings scene data, for the navigation and
// rendering services to read.
#include <memory>
#include <vector>

#include "engine/content/Record.h"
#include "engine/content/Template.h"
#include "engine/core/Scene.h"

namespace rg {

/// How the navigation mesh of a scene is built (metres and degrees).
struct NavMeshSettings {
    float cellSize = 0.3f;       // metres, horizontal voxel size
    float cellHeight = 0.2f;     // metres, vertical voxel size
    float agentHeight = 2.0f;    // metres
    float agentRadius = 0.5f;    // metres
    float agentMaxClimb = 0.9f;  // metres
    float agentMaxSlope = 45;    // degrees
    static void Describe(RecordBuilder<NavMeshSettings>& r);
};

/// Distance fog defaults (metres).
struct FogSettings {
    bool enabled = false;
    Color color{0.6f, 0.65f, 0.7f, 1};
    float start = 50;  // metres from the camera where fog begins
    float end = 300;   // metres where it is full
    static void Describe(RecordBuilder<FogSettings>& r);
};

/// The settings of a scene file, attached to the loaded scene.
struct SceneSettings : SceneData {
    NavMeshSettings navMesh;
    Color ambient{0.3f, 0.3f, 0.3f, 1};
    FogSettings fog;
    static void Describe(RecordBuilder<SceneSettings>& r);
};

class Resources;

/// A parsed, checked scene file.
class SceneFile {
  public:
    /// Parse `doc` as a scene; errors throw a ContentError.
    static std::shared_ptr<const SceneFile> Parse(std::shared_ptr<const JsonDocument> doc,
                                                  Resources& resources);

    const JsonDocument& doc() const { return *doc_; }
    const SceneSettings& settings() const { return settings_; }
    /// Return the root objects in file order.
    const std::vector<TemplateNode>& roots() const { return roots_; }
    /// Return the resource paths the file's fields name (nested templates not included).
    const std::vector<ResourceUse>& resourceUses() const { return resourceUses_; }

  private:
    std::shared_ptr<const JsonDocument> doc_;
    SceneSettings settings_;
    std::vector<TemplateNode> roots_;
    std::vector<ResourceUse> resourceUses_;
};

}  // namespace rg
