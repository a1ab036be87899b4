#pragma once
// The project's physics layer table. Templates and scenes put their colliders on these layers;
// the masks of Config are built from them.
#include <optional>
#include <string_view>

namespace rg::game {

namespace Layer {
inline constexpr int Default = 0;
inline constexpr int Ground = 4;    ///< floors and level geometry; source of the navigation mesh
inline constexpr int AI = 17;       ///< a unit's root collider
inline constexpr int AIGoods = 18;  ///< damageable props
inline constexpr int Limit = 19;    ///< the defended target
inline constexpr int Hitbox = 20;   ///< a unit's hit colliders
}  // namespace Layer

/// Return the number of the layer called `name` ("AI", "Limit", ...), or nothing.
std::optional<int> LayerFromName(std::string_view name);
/// Return the name of layer `layer`, or "" for unnamed layers.
std::string_view LayerName(int layer);

}  // namespace rg::game
