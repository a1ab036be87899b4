#pragma once
// The hit marks of a crosshair: four pictures that jump to the corners of the rest distance,
// fly out and fade when a bullet of the gun hits something.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"

namespace rg {
class Engine;
}  // namespace rg

namespace rg::game {

/// Kill and clear `running`, then place each mark (lower left, upper right, upper left, lower
/// right) at `startValue` canvas units per axis with alpha 1, move it to 40 units per axis in
/// 0.1 s and fade it out in 0.3 s; the new tweens go into `running`.
void PlayHitMarks(Engine& engine, const std::vector<Ref<RectTransform>>& marks, float startValue,
                  std::vector<TweenRef>& running);

}  // namespace rg::game
