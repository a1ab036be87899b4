#pragma once
// What a physics query may touch: a mask of object layers and a rule for trigger colliders.
#include <cstdint>

namespace rg {

/// Whether trigger colliders take part in a query.
enum class TriggerRule {
    Collide,  ///< triggers are hit like solid colliders
    Ignore,   ///< triggers are passed through
};

/// Every layer, for queries that take no mask.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// Return the mask bit of a layer 0..31.
constexpr uint32_t LayerBit(int layer) {
    return 1u << static_cast<uint32_t>(layer);
}

/// The layers and trigger rule of one query.
struct QueryFilter {
    /// Bit n set: colliders on layer n count.
    uint32_t layerMask = kAllLayers;
    /// Whether trigger colliders count.
    TriggerRule triggers = TriggerRule::Collide;
};

}  // namespace rg
