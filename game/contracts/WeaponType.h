#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace rg::game {

/// The player's three weapons. The names are used verbatim in resource paths and save keys.
enum class WeaponType { JiaTeLin = 0, RPG = 1, BuQiang = 2 };

/// Every weapon, in value order.
inline constexpr std::array<WeaponType, 3> kWeaponTypes{WeaponType::JiaTeLin, WeaponType::RPG,
                                                        WeaponType::BuQiang};

/// Return "JiaTeLin", "RPG" or "BuQiang".
std::string_view WeaponTypeName(WeaponType type);
/// Return the weapon called `name`, or nothing.
std::optional<WeaponType> WeaponTypeFromName(std::string_view name);

/// What an upgrade step is labelled as; the sums read both values of every step anyway.
enum class UpgradeType { BulletCount = 0, Power = 1 };

}  // namespace rg::game
