#pragma once
// The ranges the content check holds physical values to. Wide enough for any real tuning, and
// closed to values that break a level: a speed that leaves the world in one frame, a reach that
// covers every map, a time that never ends. Fields registered with them refuse what is outside
// with the file, position and field (ComponentRegistry.h).
namespace rg::ranges {

inline constexpr float kMaxSpeed = 1'000.0f;           ///< metres per second
inline constexpr float kMaxAngularSpeed = 100'000.0f;  ///< degrees per second
inline constexpr float kMaxRadius = 1'000.0f;          ///< metres
inline constexpr float kMaxSeconds = 3'600.0f;         ///< one hour of game time
inline constexpr float kMaxForce = 1'000'000.0f;       ///< newtons, or newton-seconds of a push

}  // namespace rg::ranges
