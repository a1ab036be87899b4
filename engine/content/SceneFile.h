#pragma once
// Scene files: a list of root objects plus the scene's settings.
//
//     { "kind": "scene",
//       "settings": { "ambient": [80, 80, 90, 255],
//                     "fog": { "enabled": true, "color": [150, 160, 170, 255],
//                              "start": 40, "end": 250 },
//                     "sky": { "enabled": true, "zenith": [80, 140, 220, 255],
//                              "horizon": [200, 220, 235, 255], "sun": [0.4, -1, 0.6] },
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

/// The sky dome and the sun of a scene. `sun` is the way the sunlight travels; `ambient` the
/// share of a colour lit where the sun does not reach. While the sky is on the fog takes the
/// horizon's colour.
struct SkyLookSettings {
    bool enabled = false;
    Color zenith{0.32f, 0.55f, 0.86f, 1};
    Color horizon{0.78f, 0.86f, 0.93f, 1};
    Color ground{0.45f, 0.42f, 0.38f, 1};
    Vec3 sun{0.3f, -1.0f, 0.5f};
    Color sunColor{1, 1, 1, 1};
    float ambient = 0.45f;
    bool shadows = true;
    static void Describe(RecordBuilder<SkyLookSettings>& r);
};

/// The settings of a scene file, attached to the loaded scene.
struct SceneSettings : SceneData {
    NavMeshSettings navMesh;
    Color ambient{0.3f, 0.3f, 0.3f, 1};
    FogSettings fog;
    SkyLookSettings sky;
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
