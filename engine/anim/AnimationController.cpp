/*
 * Runs one state machine per layer over a read-only controller asset and writes the sampled poses
 * to child transforms. StartDefaultStates, Play and transitions all change state through Enter,
 * and ApplyPose turns the resulting state times into transforms. Triggers gather between updates
 * in one set that the layers share. State indices point into the current asset, so the asset and
 * the layer list must be replaced together.
 */
#include "engine/anim/AnimationController.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rg {

RG_REGISTER_COMPONENT(AnimationController, "AnimationController") {
    t.Field("controller", &AnimationController::controllerPath_, "animationController");
}

void AnimationController::OnCreate() {
    if (controllerPath_.path.empty() || asset_) {
        return;
    }
    auto* resources = engine().GetSystem<Resources>();
    if (!resources) {
        log::Error("no resource service to load the animation controller \"{}\"",
                   controllerPath_.path);
        return;
    }
    try {
        SetController(resources->Load<AnimationControllerAsset>(controllerPath_.path));
    } catch (const ContentError& e) {
        log::Error("{}", e.what());
    }
}

void AnimationController::SetController(std::shared_ptr<const AnimationControllerAsset> asset) {
    asset_ = std::move(asset);
    // Bindings and layer states belong to the old asset's paths and indices. The new layers start
    // at state -1 and, on a disabled controller, stay there until OnEnable enters the defaults.
    bindings_.clear();
    layers_.assign(asset_ ? asset_->layers().size() : 0, LayerState{});
    if (asset_ && isActiveAndEnabled()) {
        StartDefaultStates();
    }
}

void AnimationController::OnEnable() {
    if (asset_) {
        StartDefaultStates();
    }
}

void AnimationController::StartDefaultStates() {
    // Triggers set while the controller was disabled are dropped here, so they cannot fire in the
    // first update.
    triggers_.clear();
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimationLayer& layer = asset_->layers()[i];
        Enter(i, layer.FindState(layer.defaultState), 0);
    }
    ApplyPose();
}

bool AnimationController::Play(const std::string& state, int layer, double normalizedTime) {
    const std::string controllerName =
        gameObject().name() + (asset_ ? " (" + asset_->source() + ")" : "");
    if (!asset_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        WarnOnce("no layer " + std::to_string(layer) + " to play state '" + state +
                 "' on in animation controller " + controllerName);
        return false;
    }
    const AnimationLayer& def = asset_->layers()[static_cast<size_t>(layer)];
    int index = def.FindState(state);
    if (index < 0) {
        WarnOnce("animation controller " + controllerName + " has no state '" + state + "'");
        return false;
    }
    // This check comes after the name checks, so a wrong name is reported even while the
    // controller is disabled.
    if (!isActiveAndEnabled()) {
        return false;
    }
    const AnimationClip& clip = def.states[static_cast<size_t>(index)].clip;
    // A normalizedTime of 0.5 in a 2-second clip enters at 1 second; the state's speed plays no
    // part here.
    Enter(static_cast<size_t>(layer), index, normalizedTime * clip.length);
    ApplyPose();
    return true;
}

void AnimationController::SetTrigger(const std::string& trigger) {
    triggers_.insert(trigger);
}

void AnimationController::ResetTrigger(const std::string& trigger) {
    triggers_.erase(trigger);
}

const std::string& AnimationController::currentState(int layer) const {
    static const std::string kNone;
    if (!asset_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        return kNone;
    }
    const LayerState& s = layers_[static_cast<size_t>(layer)];
    return s.state < 0 ? kNone
                       : asset_->layers()[static_cast<size_t>(layer)]
                             .states[static_cast<size_t>(s.state)]
                             .name;
}

double AnimationController::normalizedTime(int layer) const {
    if (!asset_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) {
        return 0;
    }
    const LayerState& s = layers_[static_cast<size_t>(layer)];
    if (s.state < 0) {
        return 0;
    }
    const AnimationClip& clip =
        asset_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(s.state)].clip;
    // A zero-length clip counts as finished, which also avoids a division by zero. 3 seconds into
    // a 2-second clip gives 1.5.
    return clip.length > 0 ? s.seconds / clip.length : 1.0;
}

void AnimationController::Enter(size_t layer, int state, double seconds) {
    // Replacing the whole record also empties targets, which are indexed by the old state's
    // tracks.
    layers_[layer] = {state, seconds, {}};
}

void AnimationController::OnFrame() {
    if (!asset_ || layers_.empty() || layers_.front().state < 0) {
        return;  // the default states start when the controller is enabled
    }
    const double dt = engine().time().deltaTime;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimationState& state =
            asset_->layers()[i].states[static_cast<size_t>(layers_[i].state)];
        layers_[i].seconds += dt * state.speed;
        // Takes at most one transition per layer and frame; time past the exit point is not
        // carried over.
        TakeTransition(i);
    }
    // Cleared only after the loop, so one trigger can move several layers in the same frame.
    triggers_.clear();
    ApplyPose();
}

void AnimationController::TakeTransition(size_t layer) {
    const AnimationLayer& def = asset_->layers()[layer];
    const std::string& current = def.states[static_cast<size_t>(layers_[layer].state)].name;
    const double normalized = normalizedTime(static_cast<int>(layer));
    for (const AnimationTransition& t : def.transitions) {
        // An empty from matches every state but the target, while a transition naming one state as
        // both from and to restarts it. With a 2-second clip, an exitTime of 0.75 is reached at
        // 1.5 seconds.
        bool fromHere = t.from.empty() ? t.to != current : t.from == current;
        if (!fromHere || (!t.trigger.empty() && !triggers_.count(t.trigger)) ||
            (t.exitTime && normalized < *t.exitTime)) {
            continue;
        }
        Enter(layer, def.FindState(t.to), 0);
        return;
    }
}

void AnimationController::ApplyPose() {
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].state < 0) {
            continue;
        }
        const AnimationState& state =
            asset_->layers()[i].states[static_cast<size_t>(layers_[i].state)];
        const double t = state.clip.ClipTime(layers_[i].seconds);
        std::vector<ObjectRef>& targets = layers_[i].targets;
        targets.resize(state.clip.tracks.size());
        for (size_t k = 0; k < targets.size(); ++k) {
            GameObject* target = targets[k].get();
            // The reference is empty after a state change or when the child was not found, so a
            // missing child is looked up again at each pose while the other tracks still apply.
            if (!target) {
                Transform* found = Bind(state.clip.tracks[k].path);
                if (!found) {
                    continue;
                }
                target = &found->gameObject();
                targets[k] = ObjectRef(target);
            }
            state.clip.tracks[k].Apply(target->transform(), t);
        }
    }
}

Transform* AnimationController::Bind(const std::string& path) {
    if (path.empty() || path == ".") {
        return &transform();
    }
    // bindings_ is kept across state changes, so re-entering a state finds its children without
    // another search by path.
    ObjectRef& ref = bindings_[path];
    if (GameObject* bound = ref.get()) {
        return &bound->transform();
    }
    // Not bound yet, or the child was destroyed: look again (a child may be added later).
    if (Transform* found = transform().Find(path)) {
        ref = &found->gameObject();
        return found;
    }
    WarnOnce("animation controller " + gameObject().name() + " finds no child '" + path + "'");
    return nullptr;
}

void AnimationController::WarnOnce(const std::string& what) {
    // The full text is the key, and a new asset does not clear the set, so a child missing every
    // frame gives one log line.
    if (warned_.insert(what).second) {
        log::Warn("{}", what);
    }
}

}  // namespace rg
