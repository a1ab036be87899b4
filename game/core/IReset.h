#pragma once

namespace rg::game {

/// Returns to the state at level start.
class IReset {
  public:
    virtual ~IReset() = default;
    /// Return to the state at level start.
    virtual void Reset() = 0;
};

}  // namespace rg::game
