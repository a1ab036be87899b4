#pragma once
// A balloon's mover: it drifts toward each path point with a fresh random aim inside the point's
// range every frame and never turns.
#include "game/ai/AIRigidbodyMove.h"

namespace rg::game {

class BallonMove : public AIRigidbodyMove {
    RG_COMPONENT(BallonMove)

  protected:
    void OnAfterFrame() override;
    /// Past the last point: stop and notify; otherwise draw the first aim at the new point.
    void SetTarget() override;
};

}  // namespace rg::game
