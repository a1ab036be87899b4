/*
 * Reaches the transform and the engine through the owning object, so these calls need object_,
 * which Engine::AttachComponent sets before any hook can run.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rg {

Transform& Component::transform() const {
    return object_->transform();
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Must change before the refresh, because RefreshObject compares it with live_ to choose
    // between OnEnable and OnDisable.
    enabled_ = enabled;
    object_->engine().NoteHierarchyChange();
    object_->engine().RefreshTree(*object_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

bool Component::destroyRequested() const {
    return destroyRequested_ || destroyed_ || object_->destroyRequested();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().routines().Start(id_, std::move(routine));
}

}  // namespace rg
