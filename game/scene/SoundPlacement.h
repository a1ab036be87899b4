#pragma once
// Where a sound with a source in the world sits for the listener (the main camera): panned by
// its bearing from the view's forward, and quieter the further away it is.
#include "engine/math/Types.h"

namespace rg {
class Transform;
}

namespace rg::game {

/// A sound's place between the speakers and its distance gain.
struct SoundPlacement {
    float pan = 0;   ///< -1 hard left, 0 ahead or behind, 1 hard right
    float gain = 1;  ///< 1 within kFullGainMetres, falling off with distance to kFarthestGain
};

/// Up to this distance (metres) a sound plays at its full loudness.
inline constexpr float kFullGainMetres = 10.0f;
/// The quietest a far sound gets, so a blast across the level is still heard.
inline constexpr float kFarthestGain = 0.12f;

/// Return the placement of a sound at `position` for a listener with `listener`'s pose.
SoundPlacement PlaceSound(const Transform& listener, const Vec3& position);

}  // namespace rg::game
