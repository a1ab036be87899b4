/*
 * Runs the ordinary soldier's death first and then hands his bomb, if its handle still resolves,
 * to the level's content, or to no parent when no battle is wired.
 */
#include "game/ai/AIRushMan.h"

#include "engine/core/GameObject.h"
#include "game/contracts/IAIBattle.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AIRushMan, "AIRushMan") {
    RegisterAIHumanFields(t);
    t.Field("boom", &AIRushMan::boom);
}

void AIRushMan::OnDie(HurtType hurtType) {
    AIHuman::OnDie(hurtType);
    if (GameObject* bomb = boom.get()) {
        IAIBattle* links = battle();
        bomb->transform().SetParent(links ? links->levelContent() : nullptr, true);
    }
}

}  // namespace rg::game
