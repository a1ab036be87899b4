#pragma once
// Which unit kinds are vehicles, and what that asks of the spawners that make them. Shared by the
// level generator and the content checks so both hold the same rules.
#include "game/contracts/AIType.h"

namespace rg::game {

/// Return whether `type` is a vehicle that carries passengers (car, motorbike, helicopter,
/// balloon).
constexpr bool IsVehicleType(AIType type) {
    return type == AIType::Car || type == AIType::MotoBike || type == AIType::Helicopter ||
           type == AIType::Ballon;
}

/// Return whether `type` flies: its path runs through the air, off the navigation mesh.
constexpr bool IsFlyingVehicleType(AIType type) {
    return type == AIType::Helicopter || type == AIType::Ballon;
}

/// Return whether the passengers of `type` start fighting with the node's fight (the sniper of a
/// motorbike or helicopter, started by the vehicle's OnAIStart). Such a vehicle must be there
/// when the fight begins: one spawned after a delay misses the start and its sniper never fights.
constexpr bool StartsPassengersWithFight(AIType type) {
    return type == AIType::MotoBike || type == AIType::Helicopter;
}

}  // namespace rg::game
