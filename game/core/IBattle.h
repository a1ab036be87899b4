#pragma once

namespace rg::game {

/// Prepares for the level or node being entered.
class IBattle {
  public:
    virtual ~IBattle() = default;
    /// Prepare for the level or node being entered.
    virtual void InitBattle() = 0;
};

}  // namespace rg::game
