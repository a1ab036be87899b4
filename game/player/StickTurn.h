#pragma once
// How a stick's deflection becomes a turn of the view: nothing inside the dead zone, then a
// curve that keeps small deflections fine (the square of the travel past the dead zone), and,
// while the stick is held near its edge, a turn that speeds up, so a long swing takes less time
// without making aiming coarse. The result is in drag pixels, the unit of the touch drag.
#include "engine/math/Types.h"

namespace rg::game {

class StickTurn {
  public:
    /// Deflections up to this turn nothing (worn sticks rest off centre).
    static constexpr float kDeadZone = 0.15f;
    /// Drag pixels a second at full deflection, before the speed-up.
    static constexpr float kPixelsPerSecond = 150;
    /// Past this deflection the speed-up runs...
    static constexpr float kEdge = 0.9f;
    /// ...after the stick has been there this long (s)...
    static constexpr float kSpeedUpDelay = 0.3f;
    /// ...reaching this factor over this many more seconds.
    static constexpr float kSpeedUpFactor = 1.6f;
    static constexpr float kSpeedUpSeconds = 0.5f;

    /// Return the curve's output, -1..1, for a deflection on one axis.
    static float Response(float deflection);

    /// Return the drag for one frame of `seconds` with the stick at `stick` (x right, y up).
    Vec2 Step(Vec2 stick, float seconds, float sensitivity);

  private:
    float atEdge_ = 0;  // seconds the stick has been held past kEdge
};

}  // namespace rg::game
