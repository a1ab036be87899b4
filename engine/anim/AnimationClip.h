#pragma once
// A keyframed clip: for child objects named by path, keys of local position, rotation and scale
// over the clip's length. Between keys values are interpolated linearly (rotations along the
// shorter arc); before the first key a track holds its first value, after the last its last.
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace rg {

class Transform;

/// One key: a value at a time in seconds from the start of the clip.
template <typename V>
struct Keyframe {
    double time = 0;
    V value{};
};

/// The keys of one child object. Each of the three channels may be empty (left alone).
struct AnimationTrack {
    /// Path of the child from the animated object ("Lid", "Body/Arm"; "" for the object itself).
    std::string path;
    std::vector<Keyframe<Vec3>> position;  ///< local position
    std::vector<Keyframe<Quat>> rotation;  ///< local rotation (content writes Euler degrees)
    std::vector<Keyframe<Vec3>> scale;     ///< local scale

    /// Set the channels this track has on `target`, sampled at `seconds` into the clip.
    void Apply(Transform& target, double seconds) const;
};

struct AnimationClip {
    /// Seconds the clip lasts; normalised time 1 is its end.
    double length = 0;
    /// Whether the clip starts over at its end; otherwise it holds its last pose.
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// Return the time inside the clip for `seconds` since it started (wrapped or clamped).
    double ClipTime(double seconds) const;
};

/// Return the value of vector keys at `seconds` (keys sorted by time, at least one).
Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, double seconds);
/// Return the value of rotation keys at `seconds` (keys sorted by time, at least one).
Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, double seconds);

}  // namespace rg
