#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/contracts/AIType.h"

namespace rg::game {

/// Return the name of `type` exactly as the enum spells it ("Sniper", "AIPig").
std::string_view AITypeName(AIType type);
/// Return the type called `name`, or nothing.
std::optional<AIType> AITypeFromName(std::string_view name);
/// Return the resource path of the template of `type`: "AI/" + its name.
std::string AITemplatePath(AIType type);

}  // namespace rg::game
