#pragma once
// A marker: the damaging bullets deal nothing to a collider whose object carries it.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

/// Marks an object whose colliders the player's damaging bullets pass over without harm.
class IgnoreBullet : public Component {
    RG_COMPONENT(IgnoreBullet)
};

}  // namespace rg::game
