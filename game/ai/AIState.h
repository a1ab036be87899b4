#pragma once

namespace rg::game {

/// A unit's coarse activity; kept with the unit data, nothing decides by it.
enum class AIState {
    None = 0,
    Move = 1,
    Attack = 2,
};

}  // namespace rg::game
