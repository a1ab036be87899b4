/*
 * Carries out the steps of a blast without keeping state: it finds units through the registry and
 * props through a physics query, and hurts both by the level-scaled damage. The battle links are
 * looked up anew on each call, and without them the shake and the hit feedback do nothing. Hurting
 * a prop can run another blast before the loop here goes on, so both loops work on a list taken
 * beforehand.
 */
#include "game/world/ExplosionBlast.h"

#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/contracts/IAIBattle.h"
#include "game/contracts/IHurtObject.h"
#include "game/core/Layers.h"
#include "game/scene/GameSounds.h"

namespace rg::game::ExplosionBlast {

int Damage(int damage) {
    const IAIBattle* links = AIBase::battle();
    return links ? links->GetCurrentLevelHp(damage) : damage;
}

bool HitAI(const Vec3& at, float reach, int damage) {
    // Collect first: a unit that dies leaves the registry list at once.
    std::vector<Ref<AIBase>> inReach;
    for (const Ref<AIBase>& entry : BattleAIController::Instance().list) {
        const AIBase* unit = entry.get();
        if (unit && !unit->isDie() && glm::distance(unit->transform().position(), at) < reach) {
            inReach.push_back(entry);
        }
    }
    for (const Ref<AIBase>& entry : inReach) {
        if (AIBase* unit = entry.get()) {  // an earlier victim's chain may have removed it
            unit->Hurt(static_cast<float>(Damage(damage)), RaycastHit{});
        }
    }
    return !inReach.empty();
}

bool HitGoods(Engine& engine, const Vec3& at, int damage) {
    // A sweep of length 0 is a plain overlap test, so the direction has no effect. The mask wants
    // a bit, not a layer number: layer 18 gives 1 << 18 = 262144.
    const std::vector<RaycastHit> found = PhysicsWorld::Of(engine).SphereCastAll(
        at, kGoodsRadius, Vec3(0, 0, 1), 0,
        QueryFilter{.layerMask = 1u << Layer::AIGoods, .triggers = TriggerRule::Ignore});
    for (const RaycastHit& each : found) {
        const Collider* collider = each.collider.get();
        if (!collider) {
            continue;
        }
        auto* prop = collider->gameObject().GetComponent<IHurtObject>();
        // isDie is read at each turn, not when the query ran, so a prop that went off in an
        // earlier hit's chain is skipped, and so is a dead one met again through a second
        // collider.
        if (prop && !prop->isDie()) {
            prop->Hurt(static_cast<float>(Damage(damage)), RaycastHit{});
        }
    }
    return !found.empty();
}

GameObject* SpawnEffect(Engine& engine, const ResourcePath& effect, const Vec3& at, float scale) {
    if (effect.path.empty()) {
        return nullptr;
    }
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        log::Error("no resource service to load the blast \"{}\" from", effect.path);
        return nullptr;
    }
    try {
        const auto tmpl = resources->LoadTemplate(effect.path);
        // Made without a parent, so the effect does not go inactive along with the prop that
        // spawned it.
        GameObject& made = Instantiate(*tmpl, nullptr);
        made.transform().SetPosition(at);
        // The factor multiplies the template's own scale: 0.5 with a factor of 2 gives 1.
        made.transform().SetLocalScale(made.transform().localScale() * scale);
        return &made;
    } catch (const ContentError& err) {
        log::Error("{}", err.what());
        return nullptr;
    }
}

void ShakeCamera(float strength) {
    if (IAIBattle* links = AIBase::battle()) {
        links->ShakeCamera(strength);
    }
}

void PlaySound(const Vec3& at, float volume) {
    game::PlaySoundAt("explosion", at, volume);
}

void GunHitFeedback() {
    if (IAIBattle* links = AIBase::battle()) {
        links->GunHitFeedback();
    }
}

}  // namespace rg::game::ExplosionBlast
