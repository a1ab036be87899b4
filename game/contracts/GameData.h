#pragma once
// Level records: the JSON text resource "LevelData/<id>" names a level and its scene. Vectors
// are written {"x","y","z"}, unit kinds as their integer values. Only "id" and "sceneName" are
// required; the two marker lists are filled from the scene at battle start.
#include <string>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/content/Record.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "game/contracts/AIType.h"

namespace rg::game {
class LevelNodeSpawner;
class LevelAISpawner;
}  // namespace rg::game

namespace rg::game::GameData {

/// One point of a walking path.
struct PathPoint {
    int id = 0;        ///< position in the path
    Vec3 position{0};  ///< world position
    float range = 0;   ///< units aim within +-range/2 of position on x and z
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
    /// Fields as scene files write them (vectors as [x, y, z]).
    static void Describe(RecordBuilder<PathPoint>& r) {
        r.Field("id", &PathPoint::id).Field("position", &PathPoint::position);
        r.Field("range", &PathPoint::range);
    }
};

/// A walking path.
struct AIMovePathData {
    int id = 0;
    std::vector<PathPoint> pathPoints;
    friend bool operator==(const AIMovePathData&, const AIMovePathData&) = default;
    /// Fields as scene files write them.
    static void Describe(RecordBuilder<AIMovePathData>& r) {
        r.Field("id", &AIMovePathData::id).Field("pathPoints", &AIMovePathData::pathPoints);
    }
};

/// Record form of a spawner.
struct AISpawner {
    int id = 0;
    float delay = 0;  ///< seconds
    int aiCount = 0;
    AIType aiType = AIType::AI;
    AIMovePathData aiMovePathData;
};

/// Record form of a node.
struct LevelNode {
    int id = 0;
    Vec3 position{0};
    Vec3 rotation{0};
    Vec2 cameralimit{0};
    bool isEnd = false;
    std::vector<AISpawner> aISpawners;
};

/// One level.
struct LevelData {
    /// Resource path of the record of level `id`: "LevelData/<id>".
    static std::string ResourcePathOf(int id);

    int id = 0;             ///< 100001 to 100037; equals the id in the resource name
    std::string sceneName;  ///< the level scene, loaded on top of the start scene
    Vec3 position{0};
    Vec3 rotation{0};
    Vec2 cameralimit{0};
    Vec3 coinEffectPos{0};
    std::vector<LevelNode> levelNodes;
    /// The scene's node markers, sorted by index (filled at battle start).
    std::vector<Ref<LevelNodeSpawner>> nodeSpawners;
    /// The scene's spawner markers, car spawners included (filled at battle start).
    std::vector<Ref<LevelAISpawner>> aiSpawners;

    /// Read a record. A missing id or scene name, an id other than `expectedId`, a scene name
    /// that is not a safe resource path, unknown keys and values of the wrong kind throw a
    /// ContentError naming the position.
    static LevelData FromDocument(const JsonDocument& doc, int expectedId);
};

}  // namespace rg::game::GameData
