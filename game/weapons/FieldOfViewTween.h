#pragma once
// The zoom of the aims: a tween of the main camera's field of view.
#include "engine/tween/TweenHandle.h"

namespace rg::game {

/// Tween the main camera's field of view to `degrees` over `seconds` of scaled time with the
/// default ease; the tween ends quietly if the camera goes. Empty when there is no main camera.
TweenRef TweenMainFieldOfView(float degrees, double seconds);

}  // namespace rg::game
