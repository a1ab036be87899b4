/*
 * Estimates what shooting each hazard in the running scene would do, and keeps those worth
 * reporting. HazardShots gathers the live enemies once and passes that list, with one shared
 * result vector, to a collector per hazard type. A collector skips spent hazards, counts the
 * enemies caught by that hazard's own geometry, and only then asks InTheOpen whether a shot from
 * the eye would land. InTheOpen relies on WithinTurn, so without a player rig the result is empty.
 * HazardSpent is the later check, telling from an object alone whether its hazard has gone off.
 */
#include "app/HazardView.h"

#include <algorithm>
#include <cmath>

#include "app/GameView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/ai/AIBase.h"
#include "game/ai/Limit.h"
#include "game/contracts/IAIBattle.h"
#include "game/core/Layers.h"
#include "game/player/Player.h"
#include "game/player/PlayerViewMove.h"
#include "game/world/ExplosionGoods.h"
#include "game/world/JiGuan.h"
#include "game/world/TrapFist.h"
#include "game/world/TrapFistTrigger.h"
#include "game/world/ZhaYaoTong.h"

namespace rg::app::view {
namespace {

// A unit's half width, meters: a sweep or a box that comes this close catches its collider.
constexpr float kUnitRadius = 0.4f;
// Height above an explosive's foot to aim at, meters.
constexpr float kPropAimHeight = 0.7f;
// Degrees short of the view's turn limit a hazard must lie to be counted as reachable.
constexpr float kTurnMargin = 0.5f;

// Whether the view can turn far enough from its rest at the node to put `point` at its centre.
bool WithinTurn(const Vec3& eye, const Vec3& point) {
    const game::Player* player = game::Player::Instance();
    const game::PlayerViewMove* move = player ? player->playerViewMove.get() : nullptr;
    if (!move) {
        return false;
    }
    // Yaw is measured from +z towards +x, and pitch is negated so that up is negative, as in
    // startRotation. For d = (1, 1, 1) this gives a yaw of 45 and a pitch of about -35.3 degrees.
    const Vec3 d = point - eye;
    const float toDegrees = 180.0f / 3.14159265f;
    const float yaw = std::atan2(d.x, d.z) * toDegrees;
    const float pitch = std::atan2(-d.y, std::hypot(d.x, d.z)) * toDegrees;
    const float reach = game::PlayerViewMove::kMaxOffset - kTurnMargin;
    // The offset is taken from the rest rotation, not from where the view points now, so the
    // answer doesn't change as the player looks around. Wrapping matters near the half turn: a yaw
    // of 179 against a rest of -179 differs by 358, which wraps to -2.
    return std::abs(WrapDegrees180(yaw - move->startRotation.y)) <= reach &&
           std::abs(WrapDegrees180(pitch - move->startRotation.x)) <= reach;
}

// Whether the view can be turned onto `point` and the first thing a shot from `eye` meets on its
// way there belongs to the object carrying `owner`: nothing stands between.
bool InTheOpen(const Vec3& eye, const Vec3& point, const Component& owner) {
    // The angle test costs little, so it runs before the ray is cast.
    if (!WithinTurn(eye, point)) {
        return false;
    }
    const Vec3 d = point - eye;
    const float length = glm::length(d);
    // An eye exactly on the point has no direction, and d / length below would divide by zero.
    if (length <= 0) {
        return false;
    }
    // Only colliders on these four layers can block the shot or count as the hazard; anything on
    // another layer is looked through.
    const uint32_t mask = (1u << game::Layer::Ground) | (1u << game::Layer::AI) |
                          (1u << game::Layer::AIGoods) | (1u << game::Layer::Hitbox);
    // The ray runs one unit past the aim point, because that point may lie a little in front of
    // the collider's surface and a ray of exact length would stop short of it.
    const RaycastHit hit =
        PhysicsWorld::Of(owner.engine())
            .Raycast(eye, d / length, length + 1,
                     QueryFilter{.layerMask = mask, .triggers = TriggerRule::Ignore});
    const Collider* c = hit.collider.get();
    // Hitting nothing is a refusal too: the shot has to land on the hazard, not merely find the
    // way free.
    if (!c) {
        return false;
    }
    // The collider may sit on a child of the owner, so the search climbs from it to the root. A
    // collider on the owner's parent or sibling doesn't match.
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        if (t == &owner.transform()) {
            return true;
        }
    }
    return false;
}

// Works for any prop type with isDie, damage and a transform. The blast reach and whether it can
// cost the player hit points differ by type, so the caller passes them in.
template <typename Prop>
void AddExplosives(const Vec3& eye, float reach, bool hurtsThePlayer, const UnitSpot& spot,
                   const std::vector<game::AIBase*>& enemies, int minEnemies,
                   std::vector<HazardShot>& shots) {
    const game::IAIBattle* links = game::AIBase::battle();
    for (Prop* prop : Engine::Current().FindAll<Prop>()) {
        if (prop->isDie()) {
            continue;
        }
        const Vec3 at = prop->transform().position();
        // With a battle linked, the damage is converted by it; otherwise the prop's raw value is
        // used. Kills and player loss below both use this one figure.
        const int damage = links ? links->GetCurrentLevelHp(prop->damage) : prop->damage;
        HazardShot shot{.kind = HazardShot::Kind::Explosive,
                        .aimPoint = at + Vec3(0, kPropAimHeight, 0),
                        .hazard = prop};
        for (const game::AIBase* unit : enemies) {
            // Distance runs from the prop's origin, not from the raised aim point, and must be
            // strictly below reach. Hit points equal to the damage count as a kill: at 50 damage a
            // unit with 50 is counted, one with 51 is not.
            if (glm::distance(spot(*unit), at) < reach && unit->hp <= static_cast<float>(damage)) {
                ++shot.enemies;
            }
        }
        const game::Limit* limit = links ? links->limit() : nullptr;
        // Without a battle link or a limit the loss stays 0. The loss is only reported and never
        // drops a hazard from the list.
        if (hurtsThePlayer && limit &&
            glm::distance(limit->transform().position(), at) < game::ExplosionGoods::kLimitReach) {
            shot.playerLoss = damage;
        }
        if (shot.enemies >= minEnemies && InTheOpen(eye, shot.aimPoint, *prop)) {
            shots.push_back(shot);
        }
    }
}

void AddFistTraps(const Vec3& eye, const UnitSpot& spot, const std::vector<game::AIBase*>& enemies,
                  int minEnemies, std::vector<HazardShot>& shots) {
    // The search goes over triggers, not traps, because the trigger is what gets shot while the
    // blow comes from its parent trap.
    for (const game::TrapFistTrigger* trigger :
         Engine::Current().FindAll<game::TrapFistTrigger>()) {
        const game::TrapFist* trap = trigger->parent.get();
        if (!trap || trap->isDie) {
            continue;
        }
        HazardShot shot{.kind = HazardShot::Kind::FistTrap,
                        .aimPoint = trigger->transform().position(),
                        .hazard = trigger};
        for (const game::AIBase* unit : enemies) {
            // Position and direction come from the trap, not the trigger. Hit points play no part
            // here.
            shot.enemies +=
                InFistLine(trap->transform().position(), trap->transform().up(), spot(*unit)) ? 1
                                                                                              : 0;
        }
        if (shot.enemies >= minEnemies && InTheOpen(eye, shot.aimPoint, *trigger)) {
            shots.push_back(shot);
        }
    }
}

void AddMechanisms(const Vec3& eye, const UnitSpot& spot, const std::vector<game::AIBase*>& enemies,
                   int minEnemies, std::vector<HazardShot>& shots) {
    for (const game::JiGuan* mechanism : Engine::Current().FindAll<game::JiGuan>()) {
        if (mechanism->isDie()) {
            continue;
        }
        // Its shootable part: the first collider on the damageable-prop layer in it.
        const Collider* part = nullptr;
        // The loop runs on after a match, but the test on part keeps the first one found.
        for (const Collider* c : mechanism->gameObject().GetComponentsInChildren<Collider>()) {
            if (!part && c->gameObject().layer() == game::Layer::AIGoods) {
                part = c;
            }
        }
        if (!part) {
            continue;
        }
        HazardShot shot{.kind = HazardShot::Kind::Mechanism,
                        .aimPoint = part->transform().position(),
                        .hazard = mechanism};
        // The units on its way: in the band it sweeps from here to its end point.
        const Vec3 from = mechanism->transform().position();
        // Heights are dropped here and for each unit below, so the sweep is judged on the ground
        // plane alone.
        Vec3 way = mechanism->targetPos - from;
        way.y = 0;
        const float length = glm::length(way);
        // A mechanism already at its end point sweeps nothing, and normalising a zero vector would
        // divide by zero.
        if (length <= 0) {
            continue;
        }
        way /= length;
        const float halfWidth = 1.7f + kUnitRadius;
        for (const game::AIBase* unit : enemies) {
            Vec3 d = spot(*unit) - from;
            d.y = 0;
            // Splits the offset into a part along the way and a part across it. For a way of 10
            // along x, a unit 11 ahead and 2 aside is counted (11 < 11.3, 2 < 2.1), while one
            // level with the start or behind it is not.
            const float along = glm::dot(d, way);
            const float aside = glm::length(d - along * way);
            shot.enemies += along > 0 && along < length + 1.3f && aside < halfWidth ? 1 : 0;
        }
        if (shot.enemies >= minEnemies && InTheOpen(eye, shot.aimPoint, *mechanism)) {
            shots.push_back(shot);
        }
    }
}

}  // namespace

// The caller must pass `up` with length 1, since the dot product is read as a distance along the
// blow.
bool InFistLine(const Vec3& trapAt, const Vec3& up, const Vec3& at) {
    const float reach = game::TrapFist::kSweepRadius + kUnitRadius;
    const Vec3 d = at - trapAt;
    const float along = glm::dot(d, up);
    if (along < -reach || along > game::TrapFist::kSweepLength + reach) {
        return false;
    }
    // Behind the trap the distance is taken from the trap itself, which rounds off that end. With
    // a reach of 1, a point 0.8 behind and 0.5 aside is 0.94 away and is caught; at 0.8 aside it
    // is 1.13 away and is not.
    const float aside = glm::length(d - std::max(along, 0.0f) * up);
    return aside < reach;
}

// The first matching component decides, and an object with none of them reports false.
bool HazardSpent(const GameObject& object) {
    if (const auto* e = object.GetComponent<game::ExplosionGoods>()) {
        return e->isDie();
    }
    if (const auto* z = object.GetComponent<game::ZhaYaoTong>()) {
        return z->isDie();
    }
    if (const auto* t = object.GetComponent<game::TrapFistTrigger>()) {
        const game::TrapFist* trap = t->parent.get();
        // A trigger that was switched off counts as spent even when its trap can no longer be
        // reached.
        return !object.activeSelf() || (trap && trap->isDie);
    }
    if (const auto* m = object.GetComponent<game::JiGuan>()) {
        return m->isDie();
    }
    return false;
}

std::vector<HazardShot> HazardShots(const Vec3& eye, const UnitSpot& spot, int minEnemies) {
    // An empty `spot` falls back to each unit's actual position.
    const UnitSpot where =
        spot ? spot : [](const game::AIBase& unit) { return unit.transform().position(); };
    // Gathered once: every hazard counts the same enemies.
    const std::vector<game::AIBase*> enemies = LiveEnemies();
    std::vector<HazardShot> shots;
    // Results stay grouped by type in the order of these calls, not ranked. Only this first type
    // is passed true, so only it can report a player loss.
    AddExplosives<game::ExplosionGoods>(eye, game::ExplosionGoods::kUnitReach, true, where, enemies,
                                        minEnemies, shots);
    AddExplosives<game::ZhaYaoTong>(eye, game::ZhaYaoTong::kUnitReach, false, where, enemies,
                                    minEnemies, shots);
    AddFistTraps(eye, where, enemies, minEnemies, shots);
    AddMechanisms(eye, where, enemies, minEnemies, shots);
    return shots;
}

}  // namespace rg::app::view
