#pragma once
// Everything the game can load while it runs, found before the first level starts: the start
// scene, the windows, the weapons, and for every level its record, its scene and the unit
// templates its spawners make, with all they reach in turn. A broken file among them stops the
// game at start-up with its file, line and column, instead of failing in the middle of a level.
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/JsonDocument.h"

namespace rg {
class Resources;
}  // namespace rg

namespace rg::game {

/// Return the unit templates ("AI/" + kind) the spawners of a level scene make, each placed at
/// the spawner's kind field. Kinds outside the known range are left to the scene's own checks.
std::vector<ResourceUse> UnitTemplatesOf(const JsonDocument& scene);

/// Return the templates the weapon data makes the guns load: each weapon's bullet, its model
/// ("Weapon/" + name) and its crosshair ("Aim/Aim_" + name).
std::vector<ResourceUse> WeaponResourcesOf(const JsonDocument& gunData);

/// Check every resource the game can reach from start-up to the last level; returns the problems.
std::vector<ContentError> CheckPlayableContent(Resources& resources);

}  // namespace rg::game
