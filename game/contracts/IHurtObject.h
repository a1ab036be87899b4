#pragma once
#include "game/contracts/IDieable.h"
#include "game/contracts/IHurt.h"

namespace rg {
class Transform;
}  // namespace rg

namespace rg::game {

/// A damageable target that others can face, aim at and walk to.
class IHurtObject : public IHurt, public IDieable {
  public:
    /// Return where the target stands for others: the transform of its own object.
    virtual Transform& view() = 0;
};

}  // namespace rg::game
