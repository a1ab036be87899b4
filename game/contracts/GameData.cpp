/*
 * Turns the JSON record of a level into a LevelData value, layer by layer: FromDocument reads the
 * top, and the helpers read nodes, spawners, paths and points, each returning its part by value.
 * Each object is first checked against the keys it may hold, then its optional fields are copied
 * only when present, so an absent one keeps its struct default. An error at any depth is thrown,
 * so the caller never receives a half-read level.
 */
#include "game/contracts/GameData.h"

#include "engine/content/ResourcePath.h"
#include "game/core/JsonReader.h"

namespace rg::game::GameData {
namespace {

// The range is tested before the cast, so only listed kinds get through: 13 becomes FuTouAI, while
// 14 or -1 throws.
AIType ReadAIType(const JsonReader& r) {
    const int v = r.AsInt();
    if (v < 0 || v > kLastAIType) {
        throw r.Error("unknown unit kind " + std::to_string(v) + " (0 to " +
                      std::to_string(kLastAIType) + ")");
    }
    return static_cast<AIType>(v);
}

PathPoint ReadPathPoint(const JsonReader& r) {
    r.RequireObject({"id", "position", "range"});
    PathPoint p;
    // An absent id stays 0; it is not filled in from the point's place in the array.
    if (r.Has("id"))
        p.id = r.Member("id").AsInt();
    if (r.Has("position"))
        p.position = r.Member("position").AsXYZ();
    if (r.Has("range"))
        p.range = r.Member("range").AsFloat();
    return p;
}

AIMovePathData ReadPath(const JsonReader& r) {
    r.RequireObject({"id", "pathPoints"});
    AIMovePathData path;
    if (r.Has("id"))
        path.id = r.Member("id").AsInt();
    if (r.Has("pathPoints")) {
        const JsonReader points = r.Member("pathPoints");
        points.RequireArray();
        for (size_t i = 0; i < points.size(); ++i) {
            path.pathPoints.push_back(ReadPathPoint(points.Element(i)));
        }
    }
    return path;
}

AISpawner ReadSpawner(const JsonReader& r) {
    r.RequireObject({"id", "delay", "aiCount", "aiType", "aiMovePathData"});
    AISpawner s;
    if (r.Has("id"))
        s.id = r.Member("id").AsInt();
    // The upper bound equals kMaxSpawnDelay of the scene's spawner component; change the two
    // together so both forms accept the same delays.
    if (r.Has("delay"))
        s.delay = r.Member("delay").AsFloatIn(0.0f, 3600.0f);
    if (r.Has("aiCount"))
        s.aiCount = r.Member("aiCount").AsIntIn(0, kMaxUnitsPerSpawner);
    if (r.Has("aiType"))
        s.aiType = ReadAIType(r.Member("aiType"));
    if (r.Has("aiMovePathData"))
        s.aiMovePathData = ReadPath(r.Member("aiMovePathData"));
    return s;
}

LevelNode ReadNode(const JsonReader& r) {
    r.RequireObject({"id", "position", "rotation", "cameralimit", "isEnd", "aISpawners"});
    LevelNode n;
    if (r.Has("id"))
        n.id = r.Member("id").AsInt();
    if (r.Has("position"))
        n.position = r.Member("position").AsXYZ();
    if (r.Has("rotation"))
        n.rotation = r.Member("rotation").AsXYZ();
    if (r.Has("cameralimit"))
        n.cameralimit = r.Member("cameralimit").AsXY();
    if (r.Has("isEnd"))
        n.isEnd = r.Member("isEnd").AsBool();
    if (r.Has("aISpawners")) {
        // Spawners keep the order of the array, and an empty array simply leaves the node without
        // any.
        const JsonReader list = r.Member("aISpawners");
        list.RequireArray();
        for (size_t i = 0; i < list.size(); ++i) {
            n.aISpawners.push_back(ReadSpawner(list.Element(i)));
        }
    }
    return n;
}

}  // namespace

std::string LevelData::ResourcePathOf(int id) {
    return "LevelData/" + std::to_string(id);
}

LevelData LevelData::FromDocument(const JsonDocument& doc, int expectedId) {
    const JsonReader r(doc);
    r.RequireObject({"id", "sceneName", "position", "rotation", "cameralimit", "coinEffectPos",
                     "levelNodes", "nodeSpawners", "aiSpawners"});
    LevelData level;
    // Read without a Has test because the id is required. The reader is kept in a variable so the
    // mismatch error below can be raised on this value.
    const JsonReader id = r.Member("id");
    level.id = id.AsInt();
    // Catches a record stored under the wrong name: one holding id 100002 but read as level 100001
    // throws here, before any other field is read.
    if (level.id != expectedId) {
        throw id.Error("level id " + std::to_string(level.id) + " in the record of level " +
                       std::to_string(expectedId));
    }
    const JsonReader scene = r.Member("sceneName");
    level.sceneName = scene.AsString();
    // The scene name is outside input: it becomes a resource path when the scene loads.
    if (const std::string problem = CheckResourcePath(level.sceneName); !problem.empty()) {
        throw scene.Error(problem);
    }
    if (r.Has("position"))
        level.position = r.Member("position").AsXYZ();
    if (r.Has("rotation"))
        level.rotation = r.Member("rotation").AsXYZ();
    if (r.Has("cameralimit"))
        level.cameralimit = r.Member("cameralimit").AsXY();
    if (r.Has("coinEffectPos"))
        level.coinEffectPos = r.Member("coinEffectPos").AsXYZ();
    if (r.Has("levelNodes")) {
        const JsonReader list = r.Member("levelNodes");
        list.RequireArray();
        for (size_t i = 0; i < list.size(); ++i) {
            level.levelNodes.push_back(ReadNode(list.Element(i)));
        }
    }
    // "nodeSpawners" and "aiSpawners" refer to scene components; whatever text holds there is
    // replaced by the scene's markers at battle start.
    return level;
}

}  // namespace rg::game::GameData
