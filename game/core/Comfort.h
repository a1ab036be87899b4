#pragma once
// The player's comfort choices the effects follow: with "reduce flashing" on, the hit flash is
// fainter and camera shakes and screen jitters are smaller. A system of the engine, set by the
// settings; without one every effect is at full strength.
#include "engine/core/FrameSystem.h"

namespace rg {
class Engine;
}  // namespace rg

namespace rg::game {

class Comfort : public FrameSystem {
  public:
    /// Share of the hit flash's strength kept with reduced flashing.
    static constexpr float kReducedFlash = 0.35f;
    /// Share of a shake's strength kept with reduced flashing.
    static constexpr float kReducedShake = 0.25f;

    bool reduceFlashing = false;

    /// Return what the hit flash's alpha is multiplied by.
    float flashScale() const { return reduceFlashing ? kReducedFlash : 1.0f; }
    /// Return what a shake's strength is multiplied by.
    float shakeScale() const { return reduceFlashing ? kReducedShake : 1.0f; }

    /// Return the engine's comfort choices' flash scale (1 without any).
    static float FlashScaleOf(const Engine& engine);
    /// Return the engine's comfort choices' shake scale (1 without any).
    static float ShakeScaleOf(const Engine& engine);
};

}  // namespace rg::game
