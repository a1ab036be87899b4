/*
 * Translates weapons to their names and back; the lookup by name compares against the switch's own
 * strings, so the two directions cannot drift apart.
 */
#include "game/contracts/WeaponType.h"

namespace rg::game {

std::string_view WeaponTypeName(WeaponType type) {
    switch (type) {
        case WeaponType::JiaTeLin:
            return "JiaTeLin";
        case WeaponType::RPG:
            return "RPG";
        case WeaponType::BuQiang:
            return "BuQiang";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::optional<WeaponType> WeaponTypeFromName(std::string_view name) {
    for (WeaponType t : kWeaponTypes) {
        if (WeaponTypeName(t) == name) {
            return t;
        }
    }
    return std::nullopt;
}

}  // namespace rg::game
