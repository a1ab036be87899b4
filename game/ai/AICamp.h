#pragma once

namespace rg::game {

/// Who fights whom: two units fight when their camps differ and neither is None.
enum class AICamp {
    Enemy = 0,
    Friend = 1,
    None = 2,  ///< never chosen as a target; does not hold a node
};

}  // namespace rg::game
