#include "app/GameView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/VehicleBase.h"
#include "game/player/Player.h"
#include "game/player/PlayerViewMove.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIController.h"

namespace rg::app::view {
namespace {

// Soldiers stand about 1.9 m tall: aim at the shoulders, above the swinging arms, where the
// rifle rests on one body part long enough to fire.
constexpr float kAimHeight = 1.55f;  // metres above the unit's origin
// A share of the remaining turn taken per frame, so the view settles without overshooting.
constexpr float kTurnGain = 0.6f;

// Vehicles are aimed at just above their origin, in the middle of the body.
constexpr float kVehicleAimHeight = 0.6f;
// A unit lower than this at the chest lies or crawls: aim at its body, not over it.
constexpr float kProneChest = 0.8f;  // metres above the unit's origin

const Transform* FindDescendant(const Transform& t, std::string_view name) {
    for (const Transform* child : t.children()) {
        if (child->gameObject().name() == name) {
            return child;
        }
        if (const Transform* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The direction to `target` in the camera's own axes.
std::optional<Vec3> InCameraSpace(const Vec3& target) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return std::nullopt;
    }
    const Transform& t = camera->transform();
    return glm::inverse(t.rotation()) * (target - t.position());
}

}  // namespace

std::optional<game::UI::WinName> CurrentWindow() {
    const game::UI::UIBase* current = game::UI::UIController::Instance().currentWin.get();
    if (!current) {
        return std::nullopt;
    }
    for (const auto& [name, window] : game::UI::UIController::Instance().uiDic) {
        if (window.get() == current) {
            return name;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> ButtonCentre(const Button* button) {
    if (!button || !button->gameObject().activeInHierarchy()) {
        return std::nullopt;
    }
    const auto* rect = button->gameObject().GetComponent<RectTransform>();
    if (!rect) {
        return std::nullopt;
    }
    Vec2 sum(0);
    for (const Vec2& corner : rect->screenCorners()) {
        sum += corner;
    }
    return sum * 0.25f;
}

bool Clickable(const Button* button) {
    return button && button->enabled() && button->acceptsClicks() && ButtonCentre(button);
}

std::vector<game::AIBase*> LiveEnemies() {
    std::vector<game::AIBase*> enemies;
    for (const Ref<game::AIBase>& ref : game::BattleAIController::Instance().list) {
        game::AIBase* unit = ref.get();
        if (unit && !unit->isDie() && unit->aiCamp == game::AICamp::Enemy &&
            unit->gameObject().activeInHierarchy()) {
            enemies.push_back(unit);
        }
    }
    // A helicopter leaves the registry when its fight begins, yet it still flies in plain sight
    // with its sniper aboard: a player shoots it down.
    for (game::VehicleBase* vehicle : Engine::Current().FindAll<game::VehicleBase>()) {
        const bool manned =
            std::any_of(vehicle->passengerList.begin(), vehicle->passengerList.end(),
                        [](const Ref<game::AIBase>& p) { return p.get() && !p.get()->isDie(); });
        if (!vehicle->isDie() && manned && vehicle->aiCamp == game::AICamp::Enemy &&
            vehicle->gameObject().activeInHierarchy() &&
            std::find(enemies.begin(), enemies.end(), vehicle) == enemies.end()) {
            enemies.push_back(vehicle);
        }
    }
    return enemies;
}

game::AIBase* NearestEnemy(const Vec3& from) {
    game::AIBase* best = nullptr;
    float bestDistance = 0;
    for (game::AIBase* unit : LiveEnemies()) {
        const float d = glm::length(AimPointOf(*unit) - from);
        if (!best || d < bestDistance) {
            best = unit;
            bestDistance = d;
        }
    }
    return best;
}

Vec3 AimPointOf(const game::AIBase& unit) {
    const Vec3 origin = unit.transform().position();
    if (dynamic_cast<const game::VehicleBase*>(&unit)) {
        return origin + Vec3(0, kVehicleAimHeight, 0);  // the body, not its roof
    }
    if (const Transform* chest = FindDescendant(unit.transform(), "Torso")) {
        const Vec3 at = chest->position();
        if (at.y - origin.y < kProneChest) {
            return at;  // a crawler, or a soldier getting up: its body lies near the ground
        }
    }
    return origin + Vec3(0, kAimHeight, 0);
}

Vec3 HeadPointOf(const game::AIBase& unit) {
    const Transform* head = FindDescendant(unit.transform(), "head");
    return head ? head->position() : AimPointOf(unit);
}

Vec2 DragTowards(const Vec3& target, float maxStep) {
    const game::Player* player = game::Player::Instance();
    const game::PlayerViewMove* move = player ? player->playerViewMove.get() : nullptr;
    const Camera* camera = Camera::Main();
    const auto local = InCameraSpace(target);
    if (!move || !camera || !local) {
        return Vec2(0);
    }
    const float toDegrees = 180.0f / 3.14159265f;
    const float yaw = std::atan2(local->x, local->z) * toDegrees;
    const float up = std::atan2(local->y, std::hypot(local->x, local->z)) * toDegrees;
    // The view turns by moveSpeed x factor degrees per pixel of drag (see PlayerViewMove).
    const float perPixel =
        move->moveSpeed * game::PlayerViewMove::FieldOfViewFactor(camera->fieldOfView);
    if (perPixel <= 0) {
        return Vec2(0);
    }
    const Vec2 drag = Vec2(yaw, up) * (kTurnGain / perPixel);
    return glm::clamp(drag, Vec2(-maxStep), Vec2(maxStep));
}

float AimError(const Vec3& target) {
    const auto local = InCameraSpace(target);
    if (!local || glm::length(*local) <= 0) {
        return 180.0f;
    }
    return AngleBetween(Vec3(0, 0, 1), *local);
}

}  // namespace rg::app::view
