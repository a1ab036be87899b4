#pragma once

namespace rg::game {

/// Something that can be set off.
class IExplore {
  public:
    virtual ~IExplore() = default;
    /// Set off the explosion now.
    virtual void Explore() = 0;
};

}  // namespace rg::game
