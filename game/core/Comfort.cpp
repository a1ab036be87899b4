/*
 * Looks up the engine's comfort system afresh on each call, so a changed setting counts from the
 * next read on.
 */
#include "game/core/Comfort.h"

#include "engine/core/Engine.h"

namespace rg::game {

float Comfort::FlashScaleOf(const Engine& engine) {
    const Comfort* comfort = engine.GetSystem<Comfort>();
    return comfort ? comfort->flashScale() : 1.0f;
}

float Comfort::ShakeScaleOf(const Engine& engine) {
    const Comfort* comfort = engine.GetSystem<Comfort>();
    return comfort ? comfort->shakeScale() : 1.0f;
}

}  // namespace rg::game
