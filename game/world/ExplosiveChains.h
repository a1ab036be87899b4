#pragma once
// Where a level's explosives can set each other off: two explosive props (barrels and small
// explosives, by template or by component) whose centres lie within the blast's reach of props
// (kGoodsRadius) of each other form a chain. The level checker counts them per level scene.
#include <string>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/math/Types.h"

namespace rg::game {

/// One explosive of a scene: its object's name and its position in world space.
struct PlacedExplosive {
    std::string name;
    Vec3 position{0};
};

/// Return every explosive prop of a scene file's root object list, in world space (the
/// positions, rotations and scales of the objects above it applied).
std::vector<PlacedExplosive> FindExplosives(const Json& sceneRoot);
/// Return the number of pairs among `explosives` within `reach` metres of each other.
int CountPairsWithin(const std::vector<PlacedExplosive>& explosives, float reach);

}  // namespace rg::game
