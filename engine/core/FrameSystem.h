#pragma once
// A service that takes part in the frame (input, physics, tweens, rendering). Systems are owned
// by the engine and called in ascending order() at their frame steps.
#include "engine/core/Time.h"

namespace rg {

class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    /// Return the position among systems (lower runs first at every step).
    virtual int order() const { return 0; }
    /// Step 1: read the frame's input.
    virtual void BeginFrame(const Time& /*time*/) {}
    /// Step 3, after the physics-step hooks of one step: advance the simulation by `step` seconds
    /// and deliver its events.
    virtual void PhysicsStep(double /*step*/) {}
    /// Step 5, after routines and timers: advance tweens and the like.
    virtual void Advance(const Time& /*time*/) {}
    /// Step 7: draw.
    virtual void Render(const Time& /*time*/) {}
    /// Step 8, after destruction: tidy up.
    virtual void EndFrame(const Time& /*time*/) {}
};

}  // namespace rg
