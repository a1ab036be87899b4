#include "app/BotEyes.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/GameView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AIBase.h"
#include "game/ai/AISniper.h"
#include "game/ai/MotoBike.h"
#include "game/ai/VehicleBase.h"
#include "game/core/Layers.h"
#include "game/ui/ThreatHud.h"
#include "game/weapons/BuQiangAimView.h"

namespace rg::app {
namespace {

// Heights above a unit's origin, metres, of the points that show it: a head or a hip peeking out
// of cover is seen as well as the shoulders.
constexpr float kHeadHeight = 1.8f;
constexpr float kHipHeight = 0.9f;
// A ray that stops this close before the point still counts as reaching it, metres.
constexpr float kReachSlack = 0.25f;
// How much of a new sighting's speed goes into the speed the bot has in mind.
constexpr float kSpeedBlend = 0.3f;
// The rifle's scope shows the world through a disc as wide as its cross lines, 780 of the
// scope's 900 canvas units; the rest of the screen is its dark shade.
constexpr float kScopeOpening = 780.0f / 900.0f;

// The disc of the screen the rifle's scope leaves open (centre and radius, pixels), or nothing
// while no scope is up.
std::optional<std::pair<Vec2, float>> ScopeOpening() {
    for (const game::BuQiangAimView* view : Engine::Current().FindAll<game::BuQiangAimView>()) {
        const GameObject* scope = view->aimImage.get();
        const auto* rect = scope ? scope->GetComponent<RectTransform>() : nullptr;
        if (!rect || !scope->activeInHierarchy()) {
            continue;
        }
        const auto corners = rect->screenCorners();
        Vec2 low = corners[0], high = corners[0];
        for (const Vec2& c : corners) {
            low = glm::min(low, c);
            high = glm::max(high, c);
        }
        const Vec2 size = high - low;
        return std::pair((low + high) * 0.5f, 0.5f * std::min(size.x, size.y) * kScopeOpening);
    }
    return std::nullopt;
}

bool Manned(const game::VehicleBase& vehicle) {
    return std::any_of(vehicle.passengerList.begin(), vehicle.passengerList.end(),
                       [](const Ref<game::AIBase>& p) { return p.get() && !p.get()->isDie(); });
}

// Whether `unit` is an enemy a player sees standing (or riding, or flying) in the level.
bool Shown(const game::AIBase& unit) {
    if (unit.isDie() || unit.aiCamp != game::AICamp::Enemy ||
        !unit.gameObject().activeInHierarchy()) {
        return false;
    }
    // An empty vehicle is no threat: its crew got out in plain sight.
    const auto* vehicle = dynamic_cast<const game::VehicleBase*>(&unit);
    return !vehicle || Manned(*vehicle);
}

bool PartOf(const Collider& collider, const Transform& owner) {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        if (t == &owner) {
            return true;
        }
    }
    return false;
}

// Where to aim at `unit`: a vehicle's body, anyone else's shoulders.
Vec3 AimPoint(const game::AIBase& unit) {
    if (dynamic_cast<const game::VehicleBase*>(&unit)) {
        if (const Transform* body = unit.transform().Find("Body")) {
            return body->position();
        }
    }
    return view::AimPointOf(unit);
}

bool SniperAiming(const game::AIBase& unit) {
    const auto* sniper = dynamic_cast<const game::AISniper*>(&unit);
    const GameObject* line = sniper ? sniper->QiangKou.get() : nullptr;
    return line && line->activeInHierarchy();
}

}  // namespace

bool BotEyes::InSight(const game::AIBase& unit, Vec3& aimPoint) const {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return false;
    }
    const Vec3 eye = camera->transform().position();
    const Vec2 screen = camera->pixelSize();
    const Vec3 origin = unit.transform().position();
    const bool vehicle = dynamic_cast<const game::VehicleBase*>(&unit) != nullptr;
    const Vec3 shoulders = AimPoint(unit);
    const Vec3 points[] = {shoulders, vehicle ? shoulders : origin + Vec3(0, kHeadHeight, 0),
                           vehicle ? shoulders : origin + Vec3(0, kHipHeight, 0)};
    const uint32_t solid = (1u << game::Layer::Ground) | (1u << game::Layer::AIGoods);
    for (const Vec3& point : points) {
        const Vec3 onScreen = camera->WorldToScreenPoint(point);
        if (onScreen.z <= 0 || onScreen.x < 0 || onScreen.y < 0 || onScreen.x > screen.x ||
            onScreen.y > screen.y) {
            continue;
        }
        if (scope_ && glm::length(Vec2(onScreen) - scope_->first) > scope_->second) {
            continue;  // behind the scope's shade
        }
        const Vec3 d = point - eye;
        const float length = glm::length(d);
        if (length <= 0) {
            continue;
        }
        const RaycastHit hit =
            PhysicsWorld::Of(unit.engine())
                .Raycast(eye, d / length, length,
                         QueryFilter{.layerMask = solid, .triggers = TriggerRule::Ignore});
        const Collider* c = hit.collider.get();
        if (!c || hit.distance >= length - kReachSlack || PartOf(*c, unit.transform())) {
            aimPoint = point;  // what shows of it is what a player aims at
            return true;
        }
    }
    return false;
}

void BotEyes::Look(double now) {
    scope_ = ScopeOpening();
    std::erase_if(sightings_, [&](const Sighting& s) {
        const game::AIBase* unit = s.unit.get();
        return !unit || !Shown(*unit) || (!s.inSight && now - s.lastSeen > memorySeconds_);
    });
    for (Sighting& s : sightings_) {
        s.inSight = false;
        s.aiming = false;
    }
    for (game::AIBase* unit : Engine::Current().FindAll<game::AIBase>()) {
        Vec3 at(0);
        if (!Shown(*unit) || !InSight(*unit, at)) {
            continue;
        }
        auto known = std::find_if(sightings_.begin(), sightings_.end(),
                                  [unit](const Sighting& s) { return s.unit.get() == unit; });
        if (known == sightings_.end()) {
            Sighting fresh;
            fresh.unit = Ref<game::AIBase>(unit);
            fresh.id = nextId_++;
            fresh.type = unit->typeName();
            fresh.vehicle = dynamic_cast<const game::VehicleBase*>(unit) != nullptr;
            fresh.at = at;
            fresh.firstSeen = now;
            fresh.lastSeen = now;
            sightings_.push_back(std::move(fresh));
            known = sightings_.end() - 1;
        } else if (now > known->lastSeen) {
            const Vec3 speed = (at - known->at) / static_cast<float>(now - known->lastSeen);
            // A unit back in sight after a while starts with a fresh guess of its speed.
            const bool wasInView = known->lastSeen >= now - 0.1;
            known->velocity =
                wasInView ? known->velocity + (speed - known->velocity) * kSpeedBlend : Vec3(0);
        }
        known->at = at;
        known->foot = unit->transform().position();
        const game::VehicleBase* ride = unit->vehicle.get();
        known->ride = ride ? ride->typeName() : std::string();
        const auto* bike = dynamic_cast<const game::MotoBike*>(ride);
        known->driver = bike && bike->ai.get() == unit;
        known->lastSeen = now;
        known->inSight = true;
        known->aiming = SniperAiming(*unit);
    }
}

const Sighting* BotEyes::Find(uint64_t id) const {
    for (const Sighting& s : sightings_) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

std::vector<Vec2> BotEyes::threatMarkers() const {
    std::vector<Vec2> directions;
    const auto* hud = Engine::Current().FindFirst<game::UI::ThreatHud>();
    if (!hud) {
        return directions;
    }
    for (const Ref<RectTransform>& m : hud->offscreenMarkers) {
        const RectTransform* marker = m.get();
        if (marker && marker->gameObject().activeInHierarchy() &&
            glm::length(marker->anchoredPosition()) > 0) {
            directions.push_back(glm::normalize(marker->anchoredPosition()));
        }
    }
    if (const Vec2 hit = hud->hitMarkerDirection(); glm::length(hit) > 0) {
        directions.push_back(glm::normalize(hit));
    }
    return directions;
}

int BotEyes::healthPips() const {
    const auto* hud = Engine::Current().FindFirst<game::UI::ThreatHud>();
    return hud ? hud->litPips() : 0;
}

}  // namespace rg::app
