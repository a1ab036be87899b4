#pragma once

namespace rg::game {

/// An item a unit carries that falls away when the unit dies.
class IThrowable {
  public:
    virtual ~IThrowable() = default;
    /// Release the item to physics.
    virtual void Throw() = 0;
};

}  // namespace rg::game
