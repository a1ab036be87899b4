/*
 * Registers the move-state component under its name, with no fields.
 */
#include "game/statemachine/MoveStateNode.h"

namespace rg::game {

RG_REGISTER_COMPONENT(MoveStateNode, "MoveStateNode") {}

}  // namespace rg::game
