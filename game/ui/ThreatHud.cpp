/*
 * Turns attack reports, the enemy registry and the player's health into pips and direction
 * markers. Units report strikes through a static call that reaches the live display and stamps the
 * attacker with the time. Each frame then drops stale reports, compares health with the value last
 * shown to start the shake and hit marker, and rebuilds the threat list for the edge markers. The
 * pruning has to come first, since later steps dereference the attackers left in the list. Timing
 * uses unscaled time, so slow motion does not stretch it.
 */
#include "game/ui/ThreatHud.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/AlphaGroup.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIRushMan.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/VehicleBase.h"
#include "game/player/Player.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(ThreatHud, "ThreatHud") {
    t.Field("healthContent", &ThreatHud::healthContent);
    t.Field("healthPips", &ThreatHud::healthPips);
    t.Field("hitMarker", &ThreatHud::hitMarker);
    t.Field("offscreenMarkers", &ThreatHud::offscreenMarkers);
    t.Field("bombMarkers", &ThreatHud::bombMarkers);
}

namespace {

constexpr double kShakeSeconds = 0.35;
constexpr float kShakeUnits = 16.0f;
constexpr Color kPipLit{0.36f, 0.9f, 0.45f, 1.0f};
constexpr Color kPipLow{1.0f, 0.36f, 0.3f, 1.0f};  // three points or fewer
constexpr Color kPipLost{0.15f, 0.12f, 0.2f, 0.55f};
constexpr float kAimHeight = 1.2f;  // look at a unit's chest, not its feet

// The artwork points right at zero rotation, so the angle is measured from the x axis: (0, 1)
// turns the marker 90 degrees, straight up.
void Turn(RectTransform& marker, const Vec2& direction) {
    const float degrees = glm::degrees(std::atan2(direction.y, direction.x));
    marker.transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)));
}

// Through an alpha group, so each part keeps its own transparency under the fade.
void SetAlpha(RectTransform& marker, float alpha) {
    auto* group = marker.gameObject().GetComponent<AlphaGroup>();
    // The group is added on the first fade and reused afterwards. One already on the marker keeps
    // its own raycast setting.
    if (!group) {
        group = &marker.gameObject().AddComponent<AlphaGroup>();
        group->blocksRaycasts = false;
    }
    group->alpha = alpha;
}

}  // namespace

// Keeps one entry per attacking object: a repeat strike only renews its time, so a rapid attacker
// neither grows the list nor expires while it keeps hitting. Without a live display the report is
// dropped.
void ThreatHud::ReportAttack(const Component& attacker) {
    ThreatHud* hud = instance_.get();
    if (!hud) {
        return;
    }
    const double now = hud->engine().time().unscaledTime;
    const ObjectRef who(&attacker.gameObject());
    for (Attack& a : hud->attacks_) {
        if (a.attacker == who) {
            a.at = now;
            return;
        }
    }
    hud->attacks_.push_back({who, now});
}

void ThreatHud::OnFirstFrame() {
    if (RectTransform* health = healthContent.get()) {
        // The resting place is read before any shake moves the pips; every later offset is added
        // to it, so shakes cannot drift.
        healthHome_ = health->anchoredPosition();
    }
    if (RectTransform* marker = hitMarker.get()) {
        marker->gameObject().SetActive(false);
    }
    for (const auto* pool : {&offscreenMarkers, &bombMarkers}) {
        for (const Ref<RectTransform>& m : *pool) {
            if (RectTransform* marker = m.get()) {
                marker->gameObject().SetActive(false);
            }
        }
    }
}

std::vector<ThreatHud::Threat> ThreatHud::Threats() const {
    const Camera* camera = Camera::Main();
    const Vec3 eye = camera ? camera->transform().position() : Vec3(0);
    std::vector<Threat> threats;
    // The first entry for an object wins, which merges several riders into one vehicle marker and
    // lets the registry's bomb flag stand over a later attack entry. `who` must not be null.
    auto add = [&](const GameObject* who, bool bomb) {
        for (const Threat& t : threats) {
            if (t.who == who) {
                return;
            }
        }
        threats.push_back({who, bomb, glm::distance(who->transform().position(), eye)});
    };
    for (const Ref<AIBase>& ref : BattleAIController::Instance().list) {
        const AIBase* unit = ref.get();
        if (!unit || unit->isDie() || unit->aiCamp != AICamp::Enemy) {
            continue;
        }
        const VehicleBase* ride = unit->vehicle.get();
        if (ride && !ride->isDie()) {
            add(&ride->gameObject(), false);  // one marker for the vehicle and all aboard
            continue;
        }
        const auto* runner = dynamic_cast<const AIRushMan*>(unit);
        add(&unit->gameObject(), runner && runner->boom.get());
    }
    // Adds recent attackers the registry loop did not yield. Their handles are live here because
    // OnFrame prunes the list just before calling this.
    for (const Attack& a : attacks_) {
        add(a.attacker.get(), false);
    }
    std::sort(threats.begin(), threats.end(),
              [](const Threat& a, const Threat& b) { return a.distance < b.distance; });
    return threats;
}

// Threats arrive nearest first, so when markers run short the farthest go unmarked. A threat in
// sight uses up no marker, and markers left over are hidden, which also clears those from the
// previous frame.
int ThreatHud::MarkOutOfSight(const std::vector<Threat>& threats, bool bombs,
                              const std::vector<Ref<RectTransform>>& markers,
                              std::vector<Vec2>& placed) const {
    size_t used = 0;
    for (const Threat& t : threats) {
        if (used >= markers.size()) {
            break;
        }
        if (t.bomb != bombs) {
            continue;
        }
        const std::optional<Vec2> dir = OutOfSight(t.who->transform().position());
        RectTransform* marker = markers[used].get();
        if (!dir || !marker) {
            continue;
        }
        marker->gameObject().SetActive(true);
        PlaceOnEdge(*marker, *dir);
        Spread(*marker, placed);
        placed.push_back(marker->anchoredPosition());
        ++used;
    }
    for (size_t i = used; i < markers.size(); ++i) {
        if (RectTransform* marker = markers[i].get()) {
            marker->gameObject().SetActive(false);
        }
    }
    return static_cast<int>(used);
}

// Tries at most eight places, up to four steps (440 units) either side of home, and then accepts
// the last one even if it is still crowded. Only the position changes; the arrow keeps the angle
// PlaceOnEdge gave it.
void ThreatHud::Spread(RectTransform& marker, const std::vector<Vec2>& placed) const {
    const Vec2 home = marker.anchoredPosition();
    const Vec2 half = HalfExtent();
    const float left = -half.x + kEdgeMargin, right = half.x - kEdgeMargin;
    const float bottom = -half.y + kBottomBand, top = half.y - kTopBand;
    // On a side edge markers step up and down it; on the top or bottom edge, left and right.
    const bool side = std::abs(home.x - left) < 1.0f || std::abs(home.x - right) < 1.0f;
    const Vec2 step = side ? Vec2(0, kMarkerGap) : Vec2(kMarkerGap, 0);
    auto crowded = [&](const Vec2& p) {
        // The one-unit slack lets neighbours exactly one step apart pass despite float rounding.
        return std::any_of(placed.begin(), placed.end(),
                           [&](const Vec2& q) { return glm::length(p - q) < kMarkerGap - 1.0f; });
    };
    Vec2 at = home;
    for (int k = 1; k <= 8 && crowded(at); ++k) {
        // Alternately either side of where it points: +1, -1, +2, -2, ... steps.
        const float n = static_cast<float>((k + 1) / 2) * (k % 2 == 1 ? 1.0f : -1.0f);
        at = home + step * n;
        // Clamping near a corner can shorten a step to less than the gap; the loop then finds the
        // place crowded and tries the other side.
        at = Vec2(std::clamp(at.x, left, right), std::clamp(at.y, bottom, top));
    }
    marker.SetAnchoredPosition(at);
}

Vec2 ThreatHud::HalfExtent() const {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    // Without a rectangle this falls back to half of a 1080 by 1920 canvas.
    return rect ? rect->rect().size * 0.5f : Vec2(540, 960);
}

// Follows the direction from the centre to the first border of the free band. A zero direction
// becomes straight up, since it cannot be normalized.
void ThreatHud::PlaceOnEdge(RectTransform& marker, Vec2 direction) const {
    if (glm::length(direction) < 1e-6f) {
        direction = Vec2(0, 1);
    }
    direction = glm::normalize(direction);
    // The free band between the top bar and the weapon buttons, less a margin at the sides.
    const Vec2 half = HalfExtent();
    const float left = -half.x + kEdgeMargin, right = half.x - kEdgeMargin;
    const float bottom = -half.y + kBottomBand, top = half.y - kTopBand;
    // tx and ty are the distances along the ray to the side and to the top or bottom border; the
    // smaller is met first. With half extents 540 by 960 and direction (0.6, 0.8), tx is 450 / 0.6
    // = 750 and ty is 710 / 0.8 = 887.5, so the marker lands at (450, 600). A near-zero component
    // yields a huge distance, leaving the choice to the other axis.
    const float tx = direction.x > 1e-6f    ? right / direction.x
                     : direction.x < -1e-6f ? left / direction.x
                                            : 1e9f;
    const float ty = direction.y > 1e-6f    ? top / direction.y
                     : direction.y < -1e-6f ? bottom / direction.y
                                            : 1e9f;
    marker.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    marker.SetAnchoredPosition(direction * std::max(0.0f, std::min(tx, ty)));
    Turn(marker, direction);
}

void ThreatHud::PlaceAroundCentre(RectTransform& marker, Vec2 direction) const {
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec2(0, 1);
    // The shorter half side sets the ring, so it fits either screen orientation: 540 gives a
    // radius of about 421 units.
    const float radius = std::min(HalfExtent().x, HalfExtent().y) * kRingShare;
    marker.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    marker.SetAnchoredPosition(direction * radius);
    Turn(marker, direction);
}

// The result is not normalized, and its length carries no meaning to the caller. Without a camera
// everything counts as in sight, so no edge marker shows.
std::optional<Vec2> ThreatHud::OutOfSight(const Vec3& world) const {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return std::nullopt;
    }
    const Vec3 target = world + Vec3(0, kAimHeight, 0);
    const Vec3 screen = camera->WorldToScreenPoint(target);
    const Vec2 size = camera->pixelSize();
    if (screen.z > 0) {
        // Under the top bar or the weapon buttons counts as out of sight too.
        const float bottom = size.y * kBottomBand / 1920.0f * 0.7f;
        const float top = size.y * (1.0f - kTopBand / 1920.0f * 0.7f);
        if (screen.x >= 0 && screen.y >= bottom && screen.x <= size.x && screen.y <= top) {
            return std::nullopt;
        }
        return Vec2(screen.x, screen.y) - size * 0.5f;
    }
    // Behind the player: point down, to the side it is on.
    const Transform& view = camera->transform();
    const Vec3 local = glm::inverse(view.rotation()) * (target - view.position());
    // A target at local x 3, z -4 gives (3, -4), down and to the right.
    return Vec2(local.x, -std::abs(local.z));
}

void ThreatHud::PointHitMarker(const Vec3& from) {
    const Camera* camera = Camera::Main();
    RectTransform* marker = hitMarker.get();
    if (!camera || !marker) {
        return;
    }
    // Seen from above: ahead is up on the screen, the player's right is right.
    const Transform& view = camera->transform();
    const Vec3 local = glm::inverse(view.rotation()) * (from - view.position());
    // Height is dropped, so an attacker above or below points the same way as one level with the
    // view.
    hitDirection_ = Vec2(local.x, local.z);
    if (glm::length(hitDirection_) < 1e-6f) {
        hitDirection_ = Vec2(0, 1);
    }
    hitDirection_ = glm::normalize(hitDirection_);
    PlaceAroundCentre(*marker, hitDirection_);
}

void ThreatHud::ShowHealth(int hp) {
    const int lit = std::clamp(hp, 0, static_cast<int>(healthPips.size()));
    for (size_t i = 0; i < healthPips.size(); ++i) {
        if (Image* pip = healthPips[i].get()) {
            // At three or fewer the whole lit row changes colour, not just the last pips.
            pip->color = static_cast<int>(i) < lit ? (lit <= 3 ? kPipLow : kPipLit) : kPipLost;
        }
    }
    // The unclamped value is kept, so health beyond the pip count does not look like a change
    // every frame.
    shownHp_ = hp;
}

void ThreatHud::OnFrame() {
    const double now = engine().time().unscaledTime;
    std::erase_if(attacks_, [&](const Attack& a) {
        const GameObject* o = a.attacker.get();
        const auto* unit = o ? o->GetComponent<AIBase>() : nullptr;
        return !o || (unit && unit->isDie()) || now - a.at > kAttackMemorySeconds;
    });

    const Player* player = Player::Instance();
    const int hp = player ? player->hp : Player::MaxHp;
    // The starting value of -1 keeps the first reading from counting as a hit.
    if (shownHp_ >= 0 && hp < shownHp_) {
        shakeStart_ = now;
        // The newest attack is the one that landed.
        const auto newest =
            std::max_element(attacks_.begin(), attacks_.end(),
                             [](const Attack& a, const Attack& b) { return a.at < b.at; });
        if (newest != attacks_.end()) {
            hitStart_ = now;
            // The place is stored, not the attacker, so the marker keeps pointing there even if
            // the attacker moves or disappears.
            hitFrom_ = newest->attacker.get()->transform().position() + Vec3(0, kAimHeight, 0);
        }
    }
    if (hp != shownHp_) {
        ShowHealth(hp);
    }

    if (RectTransform* health = healthContent.get()) {
        const double t = now - shakeStart_;
        Vec2 offset(0);
        if (t < kShakeSeconds) {
            // The swing fades linearly to zero: halfway through, each axis moves at most 8 units.
            const float fade = static_cast<float>(1.0 - t / kShakeSeconds);
            offset = Vec2(std::sin(t * 70.0), std::cos(t * 53.0)) * kShakeUnits * fade;
        }
        health->SetAnchoredPosition(healthHome_ + offset);
    }

    if (RectTransform* marker = hitMarker.get()) {
        const double t = now - hitStart_;
        const bool shown = t < kHitMarkerSeconds;
        marker->gameObject().SetActive(shown);
        if (shown) {
            PointHitMarker(hitFrom_);  // follows the view as the player turns
            const float f = static_cast<float>(t / kHitMarkerSeconds);
            // Squaring holds the marker bright early on: halfway through, alpha is still 0.75.
            SetAlpha(*marker, 1.0f - f * f);
        } else {
            hitDirection_ = Vec2(0);
        }
    }

    const std::vector<Threat> threats = Threats();
    std::vector<Vec2> placed;
    // Bomb markers are placed first and keep their positions; the others then spread around them
    // through the shared `placed` list.
    bombsShown_ = MarkOutOfSight(threats, true, bombMarkers, placed);
    offscreenShown_ = bombsShown_ + MarkOutOfSight(threats, false, offscreenMarkers, placed);
}

Vec2 ThreatHud::hitMarkerDirection() const {
    return hitDirection_;
}

int ThreatHud::offscreenCount() const {
    return offscreenShown_;
}

int ThreatHud::bombCount() const {
    return bombsShown_;
}

int ThreatHud::litPips() const {
    // Before the first health reading, the starting -1 clamps to 0.
    return std::clamp(shownHp_, 0, static_cast<int>(healthPips.size()));
}

}  // namespace rg::game::UI
