#pragma once
// Routines wait for tweens and sequences: `co_await WaitTween(sequence_);`
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace rg {

/// Wait until `tween` is no longer playing (complete, killed, or an empty handle). Routines resume
/// before tweens advance, so the routine goes on in the frame after the tween ends.
inline WaitUntil WaitTween(TweenRef tween) {
    return WaitUntil{[tween = std::move(tween)] { return !tween.IsPlaying(); }};
}

}  // namespace rg
