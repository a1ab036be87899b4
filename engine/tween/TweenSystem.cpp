#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace rg {

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (auto* system = engine.GetSystem<TweenSystem>()) {
        return *system;
    }
    return engine.AddSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    tweens_.push_back(std::move(tween));
}

void TweenSystem::KillAll(bool complete) {
    auto batch = std::move(tweens_);
    tweens_.clear();
    for (const auto& t : batch) {
        if (!t->nested) {
            t->Kill(complete);
        }
    }
    // Tweens started by the completion callbacks are stopped as well, without completing.
    for (const auto& t : tweens_) {
        t->Kill(false);
    }
    tweens_.clear();
}

size_t TweenSystem::count() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive() && !t->nested; }));
}

void TweenSystem::Advance(const Time& time) {
    // Tweens added by callbacks wait for the next frame. Indexes and a held pointer, because
    // callbacks may add tweens (moving the storage) or kill them all.
    const size_t existing = tweens_.size();
    for (size_t i = 0; i < existing && i < tweens_.size(); ++i) {
        const std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->nested || !t->alive()) {
            continue;
        }
        t->Advance(t->clock == TimeKind::Scaled ? time.deltaTime : time.unscaledDeltaTime);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->nested || !t->alive(); });
}

}  // namespace rg
