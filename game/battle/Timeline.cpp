/*
 * Schedules tracks by start time and plays them together in one routine that steps once a frame.
 * Append and Join place a track relative to lastStart_, while Insert takes the time as given. Play
 * works on its own copy of the tracks and shares the killed and playing flags with the timeline
 * through shared pointers, so Kill still reaches a running routine.
 */
#include "game/battle/Timeline.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace rg::game::Battle {

float EaseOutQuad(float x) {
    return 1.0f - (1.0f - x) * (1.0f - x);
}

std::function<float(float)> EaseFromCurve(const Curve& curve) {
    if (curve.empty()) {
        return EaseOutQuad;
    }
    return [curve](float x) {
        return curve.Evaluate(curve.beginTime() + x * (curve.endTime() - curve.beginTime()));
    };
}

double Timeline::Append(Track track) {
    // The longest track decides, not the latest added: after Append of 0.5 s and Join of 2 s, the
    // next Append starts at 2.
    lastStart_ = length();
    Insert(lastStart_, std::move(track));
    return lastStart_;
}

void Timeline::Join(Track track) {
    Insert(lastStart_, std::move(track));
}

void Timeline::Insert(double at, Track track) {
    track.start = at;
    tracks_.push_back(std::move(track));
}

double Timeline::length() const {
    double end = 0;
    for (const Track& t : tracks_) {
        end = std::max(end, t.start + t.duration);
    }
    return end;
}

Routine Timeline::Play(Engine& engine) {
    // The routine owns copies, so the timeline object may go before the motion ends.
    std::vector<Track> tracks = tracks_;
    std::vector<bool> begun(tracks.size(), false);
    auto killed = killed_;
    auto playing = playing_;
    const Clock clock = clock_;
    const double total = length();
    auto now = [&engine, clock] {
        return clock == Clock::Real ? engine.routines().realClock()
                                    : engine.routines().scaledClock();
    };
    *playing = true;
    const double t0 = now();
    while (!*killed) {
        const double elapsed = now() - t0;
        for (size_t i = 0; i < tracks.size(); ++i) {
            Track& t = tracks[i];
            if (elapsed < t.start) {
                continue;
            }
            if (!begun[i]) {
                begun[i] = true;
                if (t.begin) {
                    t.begin();
                }
            }
            // With start 1 and duration 2, elapsed 2 gives 0.5; a zero duration skips the
            // division.
            const double x =
                t.duration > 0 ? std::clamp((elapsed - t.start) / t.duration, 0.0, 1.0) : 1.0;
            if (t.apply) {
                t.apply(t.ease ? t.ease(static_cast<float>(x)) : static_cast<float>(x));
            }
        }
        // Checked after the tracks were applied, so each one gets its final x of 1 before the
        // routine ends.
        if (elapsed >= total) {
            break;
        }
        co_await NextFrame{};
    }
    *playing = false;
}

}  // namespace rg::game::Battle
