/*
 * Registers the sniper's fields on top of the soldier's, so that templates can fill in its aiming
 * parts.
 */
#include "game/ai/AISniper.h"

#include "engine/render/LineRenderer.h"

namespace rg::game {

RG_REGISTER_COMPONENT(AISniper, "AISniper") {
    RegisterAIHumanFields(t);
    t.Field("QiangKou", &AISniper::QiangKou);
    t.Field("lineRenderer", &AISniper::lineRenderer);
    t.Field("spine", &AISniper::spine);
    t.Field("weapon", &AISniper::weapon);
}

}  // namespace rg::game
