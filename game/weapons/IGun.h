#pragma once
#include <optional>

#include "engine/math/Types.h"

namespace rg::game {

/// A weapon that fires and reloads.
class IGun {
  public:
    virtual ~IGun() = default;
    /// Fire one shot towards `targetPos` (world point), or along the muzzle without one.
    virtual void Fire(std::optional<Vec3> targetPos) = 0;
    /// Start refilling the magazine.
    virtual void Reload() = 0;
};

}  // namespace rg::game
