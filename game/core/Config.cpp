/*
 * Registers the component and binds its four curves to the field names that content data uses.
 */
#include "game/core/Config.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Config, "Config") {
    t.Field("timeScaleCurve", &Config::timeScaleCurve);
    t.Field("lastBulletTimeScaleCurve", &Config::lastBulletTimeScaleCurve);
    t.Field("hurtCurve", &Config::hurtCurve);
    t.Field("playerLoseCurve", &Config::playerLoseCurve);
}

}  // namespace rg::game
