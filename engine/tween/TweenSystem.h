#pragma once
// Advances every playing tween in frame step 5, after routines and timers: scaled tweens by the
// scaled frame time (they stand still at time scale 0), real-time tweens by the real frame time.
// A tween made before this step in a frame advances in the same frame; one made while tweens are
// advancing (from a callback) first advances in the next frame. Tweens held by a sequence are
// left to it.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/tween/TweenCore.h"

namespace rg {

class Engine;

/// Drives the engine's top-level tweens and sequences.
class TweenSystem final : public FrameSystem {
  public:
    /// Return the engine's tween system, adding one on first use.
    static TweenSystem& Of(Engine& engine);

    /// Start driving `tween` on its own clock.
    void Add(std::shared_ptr<TweenCore> tween);
    /// Stop every tween, completing them or not (leaving a level).
    void KillAll(bool complete = false);
    /// Return the number of tweens the system still drives.
    size_t count() const;

    /// Advance every top-level tween by its clock's frame time (frame step 5).
    void Advance(const Time& time) override;

  private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace rg
