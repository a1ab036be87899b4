#pragma once

namespace rg::game {

/// What a shot that landed on an enemy did, weakest first: the crosshair's mark shows it.
enum class HitKind { None, Body, Head, Kill, HeadKill };

/// Return the kind's name: "None", "Body", "Head", "Kill", "HeadKill".
const char* HitKindName(HitKind kind);

}  // namespace rg::game
