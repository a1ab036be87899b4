/*
 * Registers the marker under its name, with an empty field list.
 */
#include "game/ai/AIMoveController.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIMoveController, "AIMoveController") {}

}  // namespace rg::game
