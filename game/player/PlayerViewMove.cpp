/*
 * Turns pointer drags into a clamped look offset around a start rotation. OnFrame collects touch
 * movement and hands it to Look, which scales it and adds it to moveOffset; OnAfterFrame then
 * clamps and applies the sum, so kicks and other turns added during the frame land in the same
 * rotation.
 */
#include "game/player/PlayerViewMove.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/core/GameplayRanges.h"
#include "game/player/Player.h"

namespace rg::game {

RG_REGISTER_COMPONENT(PlayerViewMove, "PlayerViewMove") {
    t.Field("moveSpeed", &PlayerViewMove::moveSpeed, 0.0f, ranges::kMaxSpeed);
}

float PlayerViewMove::FieldOfViewFactor(float fieldOfView) {
    // Linear in the angle: 50 degrees gives 0.75.
    return (fieldOfView - 40.0f) / 20.0f * 0.5f + 0.5f;
}

void PlayerViewMove::SetStartRotation() {
    const Player* player = Player::Instance();
    const Transform& rig = player ? player->transform() : transform();
    startRotation = rig.eulerAngles();
    moveOffset = Vec3(0, 0, 0);
}

void PlayerViewMove::OnFrame() {
    if (limitMove) {
        // A drag cut off by the limit needs a fresh press afterwards; it does not resume by
        // itself.
        haveDown = false;
        return;
    }
    const Input* input = engine().GetSystem<Input>();
    if (!input) {
        return;
    }
    if (input->GetPointerDown()) {
        haveDown = true;
    }
    if (!haveDown) {
        return;
    }
    Vec2 delta(0, 0);
    if (input->touchCount() > 0 && input->GetTouch(0).phase == TouchPhase::Moved) {
        delta = input->GetTouch(0).deltaPosition;
    }
    if (input->GetPointerUp()) {
        haveDown = false;  // this frame's movement still counts
    }
    Look(delta);
}

void PlayerViewMove::Look(Vec2 pixels) {
    if (limitMove) {
        return;
    }
    const Camera* camera = Camera::Main();
    const float k = FieldOfViewFactor(camera ? camera->fieldOfView : 60.0f);
    moveOffset.x -= pixels.y * moveSpeed * k;
    moveOffset.y += pixels.x * moveSpeed * k;
}

void PlayerViewMove::OnAfterFrame() {
    if (!limitMove) {
        RefreshRotate();
    }
}

void PlayerViewMove::RefreshRotate() {
    // The stored offset itself is clamped, so dragging back from the limit responds at once
    // instead of first undoing overshoot.
    moveOffset.x = std::clamp(moveOffset.x, -kMaxOffset, kMaxOffset);
    moveOffset.y = std::clamp(moveOffset.y, -kMaxOffset, kMaxOffset);
    transform().SetRotation(QuatFromEuler(startRotation + moveOffset));
}

}  // namespace rg::game
