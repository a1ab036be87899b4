/*
 * Turns the first hit into a single blast: Hurt holds the once-only guard and the camera shake,
 * while Explore shows the effect, hides the barrel and deals the damage through ExplosionBlast.
 * Calling Explore directly skips both guard and shake.
 */
#include "game/world/ZhaYaoTong.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/GameplayRanges.h"
#include "game/core/TemplateRoles.h"
#include "game/world/ExplosionBlast.h"

namespace rg::game {

RG_REGISTER_COMPONENT(ZhaYaoTong, "ZhaYaoTong") {
    t.Field("damage", &ZhaYaoTong::damage, 0, ranges::kMaxBlastDamage);
    t.Field("ExploreObj", &ZhaYaoTong::ExploreObj, roles::kBlastEffect);
}

void ZhaYaoTong::Hurt(float /*value*/, RaycastHit /*hit*/) {
    if (isDie_) {
        return;
    }
    // Set before the blast, so a neighbouring explosive set off by it that hits back finds this
    // barrel spent.
    isDie_ = true;
    Explore();
    ExplosionBlast::ShakeCamera(ExplosionBlast::kShakeStrength);
}

void ZhaYaoTong::Explore() {
    ExplosionBlast::SpawnEffect(engine(), ExploreObj, transform().position(), kEffectScale);
    ExplosionBlast::PlaySound(transform().position(), 1);
    gameObject().SetActive(false);
    // Both calls run before the test, since || would skip the props once a unit was hit.
    const bool units = HitAI();
    const bool props = HitGoods();
    if (units || props) {
        ExplosionBlast::GunHitFeedback();
    }
}

bool ZhaYaoTong::HitAI() {
    return ExplosionBlast::HitAI(transform().position(), kUnitReach, damage);
}

bool ZhaYaoTong::HitGoods() {
    return ExplosionBlast::HitGoods(engine(), transform().position(), damage);
}

}  // namespace rg::game
