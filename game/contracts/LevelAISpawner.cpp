/*
 * Registers the two spawner components with their scene fields and limits, and rebuilds a
 * spawner's walking path from its child objects.
 */
#include "game/contracts/LevelAISpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/contracts/Point.h"

namespace rg::game {
namespace {

// A spawner waiting longer than this never fires in a level anyone plays.
constexpr float kMaxSpawnDelay = 3600.0f;

}  // namespace

RG_REGISTER_COMPONENT(LevelAISpawner, "LevelAISpawner") {
    t.Field("id", &LevelAISpawner::id);
    t.Field("delay", &LevelAISpawner::delay, 0.0f, kMaxSpawnDelay);
    t.Field("aiCount", &LevelAISpawner::aiCount, 0, kMaxUnitsPerSpawner);
    t.Field("aiType", &LevelAISpawner::aiType, AIType::AI, static_cast<AIType>(kLastAIType));
    t.Field("aiMovePathData", &LevelAISpawner::aiMovePathData);
    t.Field("nodeIndex", &LevelAISpawner::nodeIndex);
}

// The inherited fields are listed again here, so a field or limit changed for LevelAISpawner must
// be changed here too.
RG_REGISTER_COMPONENT(CarAISpawner, "CarAISpawner") {
    t.Field("id", &CarAISpawner::id);
    t.Field("delay", &CarAISpawner::delay, 0.0f, kMaxSpawnDelay);
    t.Field("aiCount", &CarAISpawner::aiCount, 0, kMaxUnitsPerSpawner);
    t.Field("aiType", &CarAISpawner::aiType, AIType::AI, static_cast<AIType>(kLastAIType));
    t.Field("aiMovePathData", &CarAISpawner::aiMovePathData);
    t.Field("nodeIndex", &CarAISpawner::nodeIndex);
    t.Field("passengerAIType", &CarAISpawner::passengerAIType, AIType::AI,
            static_cast<AIType>(kLastAIType));
}

void DerivePath(LevelAISpawner& spawner) {
    Transform& self = spawner.transform();
    // Emptied first so that a second run replaces the points instead of adding to them; the path's
    // own id is left alone.
    spawner.aiMovePathData.pathPoints.clear();
    // This must come before the loop, which reads world positions: point 0 then lies exactly on
    // the spawner. Without children the path stays empty.
    if (self.childCount() > 0) {
        self.GetChild(0).SetLocalPosition(Vec3(0));
    }
    for (size_t i = 0; i < self.childCount(); ++i) {
        Transform& child = self.GetChild(i);
        // A child without a Point still counts, with range 1, the same as Point's default size.
        const Point* point = child.gameObject().GetComponent<Point>();
        spawner.aiMovePathData.pathPoints.push_back(
            {static_cast<int>(i), child.position(), point ? point->size : 1.0f});
    }
}

}  // namespace rg::game
