/*
 * Maps unit kinds to their names and back through one table, which also supplies the last part of
 * a template path.
 */
#include "game/contracts/AITypeName.h"

#include <array>

namespace rg::game {
namespace {

// Entry i must name the kind with value i, since both lookups use the position as the enum value.
constexpr std::array<std::string_view, kLastAIType + 1> kNames{
    "AI",    "Car",     "AI_Big",   "Friend",     "Sniper",   "Ballon",      "Enemy_Big",
    "AIPig", "RushMan", "MotoBike", "Helicopter", "Enemy_Pa", "Enemy_Shell", "FuTouAI",
};

}  // namespace

std::string_view AITypeName(AIType type) {
    // A negative value wraps to a huge size_t, so one comparison rejects both ends.
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<AIType> AITypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<AIType>(i);
        }
    }
    return std::nullopt;
}

std::string AITemplatePath(AIType type) {
    return "AI/" + std::string(AITypeName(type));
}

}  // namespace rg::game
