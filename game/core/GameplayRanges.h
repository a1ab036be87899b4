#pragma once
// The ranges of the game's own values, on top of the physical ones (engine/content/
// ValueRanges.h). Hit points and damage in the thousands are real tuning; a negative value or
// one past float precision makes a unit that cannot die, or damage that heals.
#include "engine/content/ValueRanges.h"

namespace rg::ranges {

inline constexpr float kMaxHitPoints = 1'000'000.0f;
inline constexpr float kMaxDamage = 1'000'000.0f;
inline constexpr int kMaxBlastDamage = 1'000'000;  ///< a hazard's base damage, a whole number

}  // namespace rg::ranges
