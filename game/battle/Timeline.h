#pragma once
// Timed motions of the game flow: tracks that each move something from 0 to 1 over a stretch of
// scaled or real time, played together by one stepped routine. A track reads its start values
// when it begins, so a move started after a pause starts from where the object is then.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

namespace rg {
class Engine;
}

namespace rg::game::Battle {

/// Which clock a timeline runs on.
enum class Clock { Scaled, Real };

/// Return the out-quadratic ease, the default of every motion that names no other.
float EaseOutQuad(float x);
/// Return an ease that spreads `curve` over [0, 1]; the out-quadratic ease when it has no keys.
std::function<float(float)> EaseFromCurve(const Curve& curve);

/// One motion of a timeline.
struct Track {
    double start = 0;     ///< seconds after the timeline starts
    double duration = 0;  ///< seconds; 0 jumps to the end at `start`
    std::function<float(float)> ease = EaseOutQuad;
    std::function<void()> begin;       ///< runs once, when the track starts (read start values)
    std::function<void(float)> apply;  ///< eased progress 0..1
};

/// A set of tracks played on one clock; killing it stops every track where it is.
class Timeline {
  public:
    explicit Timeline(Clock clock) : clock_(clock) {}

    /// Add a track that starts when the tracks added so far have ended; return its start time.
    double Append(Track track);
    /// Add a track that starts with the last appended one.
    void Join(Track track);
    /// Add a track at an absolute start time.
    void Insert(double at, Track track);
    /// Return when the last track ends, in seconds.
    double length() const;

    /// Return the routine that plays the timeline (start it on a host, or await it).
    Routine Play(Engine& engine);
    /// Stop where it is; Play ends at its next step.
    void Kill() { *killed_ = true; }
    /// Return whether the timeline is still playing.
    bool playing() const { return *playing_; }

  private:
    Clock clock_;
    std::vector<Track> tracks_;
    double lastStart_ = 0;
    std::shared_ptr<bool> killed_ = std::make_shared<bool>(false);
    std::shared_ptr<bool> playing_ = std::make_shared<bool>(false);
};

}  // namespace rg::game::Battle
