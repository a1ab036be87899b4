/*
 * Turns each shot into three short effects: the crosshair is thrown open, the main camera's field
 * of view jumps and tweens back, and a timer feeds one recoil entry into the rig's view drag.
 * ReadFields fills the recoil table that OnFire steps through, and Reset rewinds it. A new shot
 * replaces the tween and the timer of the last one, so at most one of each runs for an aim.
 */
#include "game/weapons/JiaTeLinAim.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/weapons/FieldOfViewTween.h"
#include "game/weapons/JiaTeLinAimView.h"
#include "game/weapons/RigLinks.h"

namespace rg::game {
namespace {

[[maybe_unused]] const bool kRegistered =
    AimBase::RegisterKind("JiaTeLinAim", [] { return std::make_unique<JiaTeLinAim>(); });

Vec3 ReadOffset(const Json& entry, size_t i) {
    const bool ok =
        entry.is_array() && entry.size() == 3 &&
        std::all_of(entry.begin(), entry.end(), [](const Json& v) { return v.is_number(); });
    if (!ok) {
        throw std::runtime_error("JiaTeLinAim offsets[" + std::to_string(i) +
                                 "] must be [x, y, z] in degrees");
    }
    return Vec3(entry[0].get<float>(), entry[1].get<float>(), entry[2].get<float>());
}

}  // namespace

JiaTeLinAim::~JiaTeLinAim() {
    // The timer's callback captures this, so it must not outlive the aim.
    LerpTools::Dispose(disposable);
}

void JiaTeLinAim::ReadFields(const Json& fields) {
    offsets.clear();
    if (!fields.is_object() || !fields.contains("offsets")) {
        return;
    }
    const Json& table = fields["offsets"];
    if (!table.is_array()) {
        throw std::runtime_error("JiaTeLinAim offsets must be a list of [x, y, z]");
    }
    for (size_t i = 0; i < table.size(); ++i) {
        offsets.push_back(ReadOffset(table[i], i));
    }
}

JiaTeLinAimView* JiaTeLinAim::Crosshair() const {
    return dynamic_cast<JiaTeLinAimView*>(gunAimView.get());
}

void JiaTeLinAim::OnFire() {
    if (JiaTeLinAimView* crosshair = Crosshair()) {
        crosshair->currentValue = crosshair->startValue + crosshair->offsetValue;
    }
    // Kill the old tween first, or it would go on overwriting the field of view set below.
    tweener.Kill();
    if (Camera* camera = Camera::Main()) {
        camera->fieldOfView = kKickFieldOfView;
    }
    tweener = TweenMainFieldOfView(kIdleFieldOfView, kKickSeconds);

    // A new shot cuts the rest of the previous kick short.
    LerpTools::Dispose(disposable);
    disposable = Ref<LerpTools>(&LerpTools::Spawn(kKickSeconds, [this](float, float dt) {
        // The kick reads the table when it runs: a shot kicks by the entry after the one that
        // was current when it fired.
        if (offsets.empty()) {
            return;
        }
        IGunRig* rig = RigLinks::RigOf(Engine::Current());
        if (IViewKick* viewMove = rig ? rig->viewKick() : nullptr) {
            // Each tick adds its share of the entry on top of the current offset, so view drag
            // made meanwhile is kept: a 0.02 s tick adds a fifth of the entry.
            viewMove->SetKickOffset(viewMove->kickOffset() +
                                    offsets[static_cast<size_t>(index)] * (dt / kKickSeconds));
        }
    }));
    // With three entries, the shots after a Reset kick by entries 1, 2 and 0; the wrap keeps index
    // inside the table.
    if (!offsets.empty()) {
        index += 1;
        if (index >= static_cast<int>(offsets.size())) {
            index = 0;
        }
    }
}

}  // namespace rg::game
