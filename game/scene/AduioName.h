#pragma once
#include <optional>
#include <string_view>

namespace rg::game {

/// The game's sound effects.
enum class AduioName { Win = 0, Gold = 1, NormalBtn = 2, LevelUpBtn = 3 };

/// Return the name of `name` as content files write it.
std::string_view AduioNameText(AduioName name);

}  // namespace rg::game
