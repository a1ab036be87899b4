#pragma once

namespace rg::game {

/// Something that can be dead, spent or exploded; damage sources skip it once it is.
class IDieable {
  public:
    virtual ~IDieable() = default;
    /// Return whether the object is dead.
    virtual bool isDie() const = 0;
    /// Mark the object dead or not (a collapsing wall marks its bricks).
    virtual void SetIsDie(bool dead) = 0;
};

}  // namespace rg::game
