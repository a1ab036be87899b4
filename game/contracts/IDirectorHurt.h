#pragma once
#include "engine/math/Types.h"

namespace rg {
struct RaycastHit;
}  // namespace rg

namespace rg::game {

/// Something that takes damage together with the direction of the hit.
class IDirectorHurt {
  public:
    virtual ~IDirectorHurt() = default;
    /// Apply `value` damage from a hit travelling along `dir` (world direction).
    virtual void Hurt(float value, RaycastHit hit, Vec3 dir) = 0;
};

}  // namespace rg::game
