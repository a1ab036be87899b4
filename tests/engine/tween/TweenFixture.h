#pragma once
// An engine stepped in 10 ms frames, so tween times land on whole frames.
#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/tween/TweenSystem.h"
#include "support/EngineFixture.h"

namespace rg::test {

class TweenTest : public EngineTest {
  protected:
    static constexpr double kStep = 0.01;

    /// Run frames of kStep until `seconds` of real time have passed since the last call.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
    TweenSystem& tweens() { return TweenSystem::Of(engine()); }
};

/// Return the angle in degrees between two rotations.
inline float Degrees(const Quat& a, const Quat& b) {
    return AngleBetween(a, b);
}

}  // namespace rg::test
