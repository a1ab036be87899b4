/*
 * Registers a marker component that has no fields to load and no behaviour.
 */
#include "game/world/IgnoreBullet.h"

namespace rg::game {

RG_REGISTER_COMPONENT(IgnoreBullet, "IgnoreBullet") {}

}  // namespace rg::game
