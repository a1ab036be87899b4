#pragma once
#include <string_view>

namespace rg::game {

/// The external trees a unit can switch to; each names "BehaviorTree/" + its name.
enum class BehaviorName {
    CloseEnemy = 0,
    FriendWin = 1,
};

/// Return the name of `name` as the enum spells it.
constexpr std::string_view BehaviorNameOf(BehaviorName name) {
    return name == BehaviorName::CloseEnemy ? "CloseEnemy" : "FriendWin";
}

}  // namespace rg::game
