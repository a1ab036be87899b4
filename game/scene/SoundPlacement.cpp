#include "game/scene/SoundPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace rg::game {

SoundPlacement PlaceSound(const Transform& listener, const Vec3& position) {
    const Vec3 d = position - listener.position();
    const float distance = glm::length(d);
    SoundPlacement placed;
    placed.gain =
        std::clamp(kFullGainMetres / std::max(distance, kFullGainMetres), kFarthestGain, 1.0f);
    // The bearing in the listener's own horizontal plane: its right against its forward, so a
    // camera tilted down still hears its left on the left.
    const float across = glm::dot(d, listener.right());
    const float along = glm::dot(d, listener.forward());
    const float flat = std::sqrt(across * across + along * along);
    if (flat > 0.25f) {
        placed.pan = std::clamp(across / flat, -1.0f, 1.0f);
    }
    return placed;
}

}  // namespace rg::game
