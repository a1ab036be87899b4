#pragma once
// Plays the states of an animation controller asset on the children of its object.
//
// Each layer is in one state at a time. Once per frame, in the per-frame step, every layer's
// state time advances by the scaled frame time times the state's speed; then the first of the
// layer's transitions (file order) whose trigger is set and whose exit time is reached moves it
// to the start of the next state; then every layer sets the pose of the channels its state
// animates, bottom layer first. A trigger counts at the controller's next update only: it is
// cleared after that update whether or not a transition took it.
//
// Disabling the controller holds the pose where it is; enabling it starts every layer's default
// state from the beginning. Play on a disabled controller changes nothing.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationControllerAsset.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg {

class AnimationController : public Component {
    RG_COMPONENT(AnimationController)
  public:
    /// Use `asset` (null: none); a live controller starts its default states at once.
    void SetController(std::shared_ptr<const AnimationControllerAsset> asset);
    /// Return the asset in use, or null.
    const AnimationControllerAsset* controller() const { return asset_.get(); }

    /// Enter the state named `state` on `layer` at `normalizedTime` (0 = its start, 1 = its
    /// end) and set its pose now. An unknown state or layer logs one warning naming it and the
    /// controller, and changes nothing. Returns whether the state was entered.
    bool Play(const std::string& state, int layer = 0, double normalizedTime = 0);
    /// Set a trigger for the next update.
    void SetTrigger(const std::string& trigger);
    /// Clear a trigger set since the last update.
    void ResetTrigger(const std::string& trigger);

    /// Return the name of the current state of `layer` ("" without a controller).
    const std::string& currentState(int layer = 0) const;
    /// Return how far the current state of `layer` is, in clip lengths (may pass 1 when looping).
    double normalizedTime(int layer = 0) const;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

  private:
    struct LayerState {
        int state = -1;
        double seconds = 0;  // time in the state, already multiplied by its speed
        // Per track of the state: the object it animates, once bound (saves a path lookup per
        // track and frame).
        std::vector<ObjectRef> targets;
    };

    void StartDefaultStates();
    void Enter(size_t layer, int state, double seconds);
    void TakeTransition(size_t layer);
    void ApplyPose();
    Transform* Bind(const std::string& path);
    void WarnOnce(const std::string& what);

    ResourcePath controllerPath_;  // the controller asset content gives this component
    std::shared_ptr<const AnimationControllerAsset> asset_;
    std::vector<LayerState> layers_;
    std::set<std::string> triggers_;
    std::unordered_map<std::string, ObjectRef> bindings_;  // child path -> object
    std::set<std::string> warned_;
};

}  // namespace rg
