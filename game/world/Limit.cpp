/*
 * Turns a hit into a loss of player health in whole points: 7.9 takes 7, while 0.6 takes nothing.
 */
#include "game/world/Limit.h"

#include <cmath>

#include "engine/physics/RaycastHit.h"
#include "game/ai/AIBase.h"
#include "game/ai/IAIBattle.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Limit, "Limit") {}

void Limit::Hurt(float value, RaycastHit /*hit*/) {
    const int loss = static_cast<int>(std::trunc(value));
    if (IAIBattle* links = AIBase::battle(); links && loss != 0) {
        links->ChangePlayerHp(-loss);
    }
}

}  // namespace rg::game
