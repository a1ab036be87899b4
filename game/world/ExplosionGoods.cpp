/*
 * Turns a hit or a direct Explore call into a single blast, with isDie_ as the latch that closes
 * first. The effect and the sound come next, then the prop goes inactive, and then the target, the
 * units and the props are hurt in that order. A neighbour's whole blast runs inside HitGoods, so
 * it is over before this one gives its hit feedback.
 */
#include "game/world/ExplosionGoods.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AIBase.h"
#include "game/ai/Limit.h"
#include "game/contracts/IAIBattle.h"
#include "game/core/GameplayRanges.h"
#include "game/core/TemplateRoles.h"
#include "game/world/ExplosionBlast.h"

namespace rg::game {

RG_REGISTER_COMPONENT(ExplosionGoods, "ExplosionGoods") {
    t.Field("damage", &ExplosionGoods::damage, 0, ranges::kMaxBlastDamage);
    t.Field("targetDamage", &ExplosionGoods::targetDamage, 0, ranges::kMaxBlastDamage);
    t.Field("ExploreObj", &ExplosionGoods::ExploreObj, roles::kBlastEffect);
}

void ExplosionGoods::Hurt(float /*value*/, RaycastHit /*hit*/) {
    Explore();
    // Done here and not in Explore, so a blast started through Explore adds no shake of its own.
    ExplosionBlast::ShakeCamera(ExplosionBlast::kShakeStrength);
}

void ExplosionGoods::Explore() {
    if (isDie_) {
        return;
    }
    isDie_ = true;
    ExplosionBlast::SpawnEffect(engine(), ExploreObj, transform().position());
    ExplosionBlast::PlaySound(transform().position(), kSoundVolume);
    // Inactive before the queries run, so the blast never finds the prop itself.
    gameObject().SetActive(false);
    HitLimit();
    // Both results are stored first: in one || expression a hit unit would keep HitGoods from
    // running.
    const bool units = HitAI();
    const bool props = HitGoods();
    if (units || props) {
        ExplosionBlast::GunHitFeedback();
    }
}

void ExplosionGoods::HitLimit() {
    const IAIBattle* links = AIBase::battle();
    Limit* limit = links ? links->limit() : nullptr;
    if (limit &&
        glm::distance(transform().position(), limit->transform().position()) < kLimitReach) {
        limit->Hurt(static_cast<float>(targetDamage), LimitHurtCause::Bomb);
    }
}

bool ExplosionGoods::HitAI() {
    return ExplosionBlast::HitAI(transform().position(), kUnitReach, damage);
}

bool ExplosionGoods::HitGoods() {
    return ExplosionBlast::HitGoods(engine(), transform().position(), damage);
}

}  // namespace rg::game
