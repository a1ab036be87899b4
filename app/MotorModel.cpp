#include "app/MotorModel.h"

#include <algorithm>
#include <cmath>

namespace rg::app {
namespace {

// The smooth rise from 0 to 1 of a movement with the least jerk, at share `s` of its time.
float MinimumJerk(float s) {
    return s * s * s * (10 + s * (-15 + 6 * s));
}

}  // namespace

MotorModel::MotorModel(const BotSkill& skill, uint64_t seed) : skill_(skill), random_(seed) {}

double MotorModel::ReactionTime() {
    const double spread = skill_.reactionSpread * Gaussian();
    // A reaction is never quicker than half the mean, however lucky the draw.
    return std::max(0.5 * skill_.reactionMean, skill_.reactionMean + spread);
}

float MotorModel::Gaussian() {
    // Box-Muller on the bot's own generator, so a seed plays the same with every library.
    const double u1 = (static_cast<double>(random_() >> 11) + 0.5) * 0x1.0p-53;
    const double u2 = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return static_cast<float>(std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979 * u2));
}

void MotorModel::Rest() {
    key_.reset();
    movement_.reset();
    onTarget_ = false;
}

Vec2 MotorModel::Aim(uint64_t key, const Vec2& goal, const Vec2& goalRate, float width,
                     double seenAt, const Vec2& view, double now, double dt) {
    width = std::max(width, kMinWidth);
    if (key_ != key) {
        key_ = key;
        movement_.reset();
        onTarget_ = false;
        const double reaction = ReactionTime();
        startAt_ = std::max(seenAt + reaction, now + kRetargetShare * reaction);
    }
    if (now < startAt_) {
        return view;
    }
    if (movement_) {
        const double s = (now - movement_->start) / movement_->duration;
        if (s < 1) {
            return movement_->from +
                   (movement_->to - movement_->from) * MinimumJerk(static_cast<float>(s));
        }
        const Vec2 end = movement_->to;
        movement_.reset();
        startAt_ = now + skill_.correctionDelay;
        return end;
    }
    const float distance = glm::length(goal - view);
    if (distance <= kOnTargetShare * width) {
        onTarget_ = true;
        return view + goalRate * static_cast<float>(dt) * kPursuitGain;
    }
    onTarget_ = false;
    const double fitts =
        skill_.fittsIntercept + skill_.fittsSlope * std::log2(distance / width + 1.0);
    const double duration =
        std::max({fitts, double{kPeakToMeanSpeed * distance / skill_.topTurnSpeed}, dt});
    const float error = skill_.endPointError * distance;
    const Vec2 lead = goalRate * static_cast<float>(duration);
    // The movement starts now: this frame already carries its first step.
    movement_ = Movement{.from = view,
                         .to = goal + lead + Vec2(Gaussian(), Gaussian()) * error,
                         .start = now - dt,
                         .duration = duration};
    return movement_->from +
           (movement_->to - movement_->from) * MinimumJerk(static_cast<float>(dt / duration));
}

}  // namespace rg::app
