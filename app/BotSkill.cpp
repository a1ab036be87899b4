#include "app/BotSkill.h"

namespace rg::app {
namespace {

// Someone new to touch shooters: slow to notice, slow and rough on the drag, a long way to the
// weapon buttons, quick to lose track of what went behind cover.
constexpr BotSkill kNovice{.reactionMean = 0.42,
                           .reactionSpread = 0.09,
                           .fittsIntercept = 0.16,
                           .fittsSlope = 0.17,
                           .endPointError = 0.11f,
                           .topTurnSpeed = 180,
                           .correctionDelay = 0.18,
                           .buttonReach = 0.65,
                           .memorySeconds = 1.0};

// A player who has played a few evenings: about a person's mean simple reaction, a steady drag.
constexpr BotSkill kCasual{.reactionMean = 0.3,
                           .reactionSpread = 0.06,
                           .fittsIntercept = 0.1,
                           .fittsSlope = 0.12,
                           .endPointError = 0.07f,
                           .topTurnSpeed = 300,
                           .correctionDelay = 0.12,
                           .buttonReach = 0.45,
                           .memorySeconds = 1.5};

// A practised player: quick, sure flicks, the weapon buttons under the thumb.
constexpr BotSkill kExpert{.reactionMean = 0.22,
                           .reactionSpread = 0.04,
                           .fittsIntercept = 0.06,
                           .fittsSlope = 0.08,
                           .endPointError = 0.04f,
                           .topTurnSpeed = 450,
                           .correctionDelay = 0.08,
                           .buttonReach = 0.3,
                           .memorySeconds = 2.5};

}  // namespace

BotSkill BotSkill::Of(BotProfile profile) {
    switch (profile) {
        case BotProfile::Novice:
            return kNovice;
        case BotProfile::Casual:
            return kCasual;
        case BotProfile::Expert:
            return kExpert;
    }
    return kCasual;
}

std::optional<BotProfile> BotProfileFromName(std::string_view name) {
    if (name == "novice") {
        return BotProfile::Novice;
    }
    if (name == "casual") {
        return BotProfile::Casual;
    }
    if (name == "expert") {
        return BotProfile::Expert;
    }
    return std::nullopt;
}

}  // namespace rg::app
