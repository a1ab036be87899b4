#include "game/ai/Limit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AIBase.h"
#include "game/contracts/IAIBattle.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Limit, "Limit") {}

void Limit::Hurt(float value, RaycastHit /*hit*/) {
    Hurt(value, LimitHurtCause::Assault);
}

void Limit::Hurt(float value, LimitHurtCause cause) {
    // Units of a level being left keep their attack timers until the scene is gone at the end
    // of the frame; their hits must not reach the player, who is already set up for a new try.
    if (gameObject().scene().isUnloading()) {
        return;
    }
    const int loss = static_cast<int>(std::trunc(value));
    if (IAIBattle* links = AIBase::battle(); links && loss != 0) {
        lastCause_ = cause;
        links->ChangePlayerHp(-loss);
    }
}

}  // namespace rg::game
