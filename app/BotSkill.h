#pragma once
// How well the built-in player plays: the numbers of a person's eye and hand that the bot is held
// to. Three profiles, from someone who has just picked the game up to a practised player; every
// one plays the same game through the same finger, only slower or faster, rougher or surer.
#include <optional>
#include <string_view>

namespace rg::app {

enum class BotProfile { Novice, Casual, Expert };

struct BotSkill {
    /// Seconds from a target first coming into view to the start of the aim movement: a mean and
    /// the spread (one standard deviation) of a person's simple reaction.
    double reactionMean = 0.3;
    double reactionSpread = 0.06;
    /// Aim movement time, seconds = fittsIntercept + fittsSlope x log2(distance / width + 1),
    /// with the distance and the target's width in degrees of turn.
    double fittsIntercept = 0.1;
    double fittsSlope = 0.12;
    /// Where a movement ends: off its goal by this share of the movement's length (one standard
    /// deviation on each axis).
    float endPointError = 0.07f;
    /// The fastest the view is ever turned, degrees per second.
    float topTurnSpeed = 300;
    /// Seconds between ending one movement and starting a correction of what is still off.
    double correctionDelay = 0.12;
    /// Seconds the finger takes to leave the fight and reach a weapon button (and to come back).
    double buttonReach = 0.45;
    /// Seconds a unit that went out of sight is still remembered where it was last seen.
    double memorySeconds = 1.5;

    /// Return the numbers of `profile`.
    static BotSkill Of(BotProfile profile);
};

/// Return the profile called `name` ("novice", "casual", "expert"), or nothing.
std::optional<BotProfile> BotProfileFromName(std::string_view name);

}  // namespace rg::app
