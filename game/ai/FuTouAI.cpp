/*
 * Registers the unit with its two loose parts and, once the base death has run, plays a fall and
 * detaches them so they stop moving with the body.
 */
#include "game/ai/FuTouAI.h"

#include "engine/core/GameObject.h"

namespace rg::game {

RG_REGISTER_COMPONENT(FuTouAI, "FuTouAI") {
    RegisterAIBaseFields(t);
    t.Field("maoZi", &FuTouAI::maoZi);
    t.Field("fuTou", &FuTouAI::fuTou);
}

void FuTouAI::OnDie(HurtType hurtType) {
    AIBase::OnDie(hurtType);
    PlayAnim("Lie");  // no ragdoll: he drops by his animation
    for (const ObjectRef& part : {maoZi, fuTou}) {
        // A part that is unset or already gone is skipped.
        if (GameObject* o = part.get()) {
            o->transform().SetParent(nullptr, true);
        }
    }
}

}  // namespace rg::game
