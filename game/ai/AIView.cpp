/*
 * Registers AIView under its name, with an empty field list.
 */
#include "game/ai/AIView.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIView, "AIView") {}

}  // namespace rg::game
