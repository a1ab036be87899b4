#pragma once
// The bot's hand on the view: it turns the view the way a person's finger does. A new target is
// only moved to a reaction time after it came into view; each movement takes the time a person
// needs for its length and the target's size (Fitts's law), never turns faster than the top turn
// speed, and ends off its goal by an error that grows with its length, so a long flick is
// followed by a short correction. Between movements the hand follows a walking target, a little
// behind. Angles are view offsets in degrees: x pitch (up is negative), y yaw.
#include <cstdint>
#include <optional>
#include <random>

#include "app/BotSkill.h"
#include "engine/math/Types.h"

namespace rg::app {

class MotorModel {
  public:
    /// A goal is counted as reached within this share of its width around its centre.
    static constexpr float kOnTargetShare = 0.5f;
    /// Narrowest width a goal is given, degrees: a point is aimed at as a small disc.
    static constexpr float kMinWidth = 0.3f;
    /// Share of a reaction time taken to pick another target that has been in view for a while.
    static constexpr double kRetargetShare = 0.5;
    /// Share of a walking target's turn rate the hand follows between movements.
    static constexpr float kPursuitGain = 0.8f;
    /// The peak speed of a smooth movement is this many times its mean speed.
    static constexpr float kPeakToMeanSpeed = 1.875f;

    MotorModel(const BotSkill& skill, uint64_t seed);

    /// Return where the hand puts the view this frame, aiming at `goal` (`width` degrees wide,
    /// turning at `goalRate` degrees per second as seen) from where the view is now (`view`).
    /// `key` names the goal: a new key waits its reaction, counted from `seenAt` (game seconds
    /// when the goal first came into view). `now` and `dt` are game seconds.
    Vec2 Aim(uint64_t key, const Vec2& goal, const Vec2& goalRate, float width, double seenAt,
             const Vec2& view, double now, double dt);
    /// Let the goal go: the next one starts with a new reaction.
    void Rest();
    /// Return whether the hand holds the view still on its goal (no movement under way).
    bool onTarget() const { return onTarget_; }
    /// Return the seconds the finger needs to reach a weapon button from the fight.
    double buttonReach() const { return skill_.buttonReach; }

  private:
    struct Movement {
        Vec2 from{0};
        Vec2 to{0};
        double start = 0;
        double duration = 0;
    };
    double ReactionTime();
    float Gaussian();

    BotSkill skill_;
    std::mt19937_64 random_;
    std::optional<uint64_t> key_;
    double startAt_ = 0;  // game seconds: no movement begins before
    std::optional<Movement> movement_;
    bool onTarget_ = false;
};

}  // namespace rg::app
