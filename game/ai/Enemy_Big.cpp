/*
 * Registers the component with the fields of a human unit, adding none of its own.
 */
#include "game/ai/Enemy_Big.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Enemy_Big, "Enemy_Big") {
    RegisterAIHumanFields(t);
}

}  // namespace rg::game
