#pragma once

namespace rg::game {

/// An aim that reacts to its gun's shots.
class IGunAim {
  public:
    virtual ~IGunAim() = default;
    /// React to one shot of the gun.
    virtual void OnFire() = 0;
};

}  // namespace rg::game
