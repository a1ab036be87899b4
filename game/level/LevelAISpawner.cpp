/*
 * Registers the fields of the two spawner components under the names scene data uses, and turns a
 * spawner's child objects into the path its units follow. The path is derived from the children's
 * order, positions and optional Point components. Deriving it also moves the first child.
 */
#include "game/level/LevelAISpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/Point.h"

namespace rg::game {

RG_REGISTER_COMPONENT(LevelAISpawner, "LevelAISpawner") {
    t.Field("id", &LevelAISpawner::id);
    t.Field("delay", &LevelAISpawner::delay);
    t.Field("aiCount", &LevelAISpawner::aiCount);
    t.Field("aiType", &LevelAISpawner::aiType);
    t.Field("aiMovePathData", &LevelAISpawner::aiMovePathData);
    t.Field("nodeIndex", &LevelAISpawner::nodeIndex);
}

RG_REGISTER_COMPONENT(CarAISpawner, "CarAISpawner") {
    t.Field("id", &CarAISpawner::id);
    t.Field("delay", &CarAISpawner::delay);
    t.Field("aiCount", &CarAISpawner::aiCount);
    t.Field("aiType", &CarAISpawner::aiType);
    t.Field("aiMovePathData", &CarAISpawner::aiMovePathData);
    t.Field("nodeIndex", &CarAISpawner::nodeIndex);
    t.Field("passengerAIType", &CarAISpawner::passengerAIType);
}

void DerivePath(LevelAISpawner& spawner) {
    Transform& self = spawner.transform();
    // Clearing first lets a repeated call rebuild the path instead of extending it.
    spawner.aiMovePathData.pathPoints.clear();
    // This must precede the loop, which then reads the first point at the spawner's own origin.
    if (self.childCount() > 0) {
        self.GetChild(0).SetLocalPosition(Vec3(0));
    }
    for (size_t i = 0; i < self.childCount(); ++i) {
        Transform& child = self.GetChild(i);
        const Point* point = child.gameObject().GetComponent<Point>();
        // Three children with a Point of size 2 on the second give indexes 0, 1, 2 and sizes 1, 2,
        // 1.
        spawner.aiMovePathData.pathPoints.push_back(
            {static_cast<int>(i), child.position(), point ? point->size : 1.0f});
    }
}

}  // namespace rg::game
