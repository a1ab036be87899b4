#pragma once
// Components carry behaviour on scene objects. Hooks, each optional, are called by the engine:
//   OnCreate       once, inside instantiation (parent before children), or when the object first
//                  becomes active in the hierarchy.
//   OnEnable/OnDisable  when the component starts or stops being enabled on an object active in
//                  the hierarchy.
//   OnFirstFrame   once, before the component's first OnFrame and before any physics step it
//                  takes part in (frame step 2).
//   OnPhysicsStep  once per physics step (frame step 3); frame time reads the step length.
//   OnFrame        once per frame (step 4).
//   OnAfterFrame   once per frame after routines, timers and tweens (step 6).
//   OnTriggerEnter when a trigger collider and another collider start touching (step 3).
//   OnDestroy      at the end of the frame in which the object or component is destroyed,
//                  children before parents.
// Per-frame hooks run only for enabled components on active objects, in creation order.
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace rg {

class Engine;
class GameObject;
class Transform;
class Collider;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Return the object this component is on.
    GameObject& gameObject() const { return *object_; }
    /// Return the transform of the object this component is on.
    Transform& transform() const;
    /// Return the engine that owns this component.
    Engine& engine() const;
    /// Return this component's id, for weak handles.
    ComponentId id() const { return id_; }

    /// Return whether the component itself is enabled (its object may still be inactive).
    bool enabled() const { return enabled_; }
    /// Enable or disable the component; OnEnable/OnDisable run when that changes its liveness.
    void SetEnabled(bool enabled);
    /// Return whether the component is enabled on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Return whether Destroy was called on this component or its object.
    bool destroyRequested() const;

    /// Start a stepped routine hosted by this component; it runs at once up to its first wait and
    /// ends when the routine returns or this component is destroyed.
    RoutineHandle StartRoutine(Routine routine);

    /// Return the type name the content registry knows this component by ("" if unregistered).
    virtual std::string typeName() const { return {}; }
    /// Return the engine's steps (StepBits) this component's type is known not to override,
    /// so that the engine never lists it for them; 0 when unknown. Registered types answer
    /// from their declarations (see RG_COMPONENT).
    virtual unsigned char stepsNotOverridden() const { return 0; }

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    /// Return true for a component whose per-frame step must run while the game is paused.
    virtual bool RunsWhilePaused() const { return false; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDestroy() {}

    /// The steps `T` does not override: naming its hook finds Component's own. An override that
    /// cannot be named from here (a private or protected one) counts as one.
    template <typename T>
    static constexpr unsigned char StepsNotOverriddenBy() {
        unsigned char bits = 0;
        if constexpr (requires { &T::OnPhysicsStep; }) {
            if constexpr (std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
                bits |= kPhysicsStep;
            }
        }
        if constexpr (requires { &T::OnFrame; }) {
            if constexpr (std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) {
                bits |= kFrame;
            }
        }
        if constexpr (requires { &T::OnAfterFrame; }) {
            if constexpr (std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>) {
                bits |= kAfterFrame;
            }
        }
        return bits;
    }

  private:
    friend class Engine;
    friend class GameObject;
    friend class PhysicsHookAccess;

    /// The engine's steps that are not overridden need not run: one that does run here tells the
    /// engine the component has no such step, and the engine stops calling it. They are private so
    /// that no override can call them (overriding a private virtual is allowed).
    enum StepBit : unsigned char { kPhysicsStep = 1, kFrame = 2, kAfterFrame = 4 };
    virtual void OnPhysicsStep() { withoutSteps_ |= kPhysicsStep; }
    virtual void OnFrame() { withoutSteps_ |= kFrame; }
    virtual void OnAfterFrame() { withoutSteps_ |= kAfterFrame; }

    GameObject* object_ = nullptr;
    ComponentId id_;
    size_t orderIndex_ = 0;  // place in the engine's creation order
    bool enabled_ = true;
    bool created_ = false;      // OnCreate has run
    bool live_ = false;         // OnEnable ran without a matching OnDisable
    bool started_ = false;      // OnFirstFrame has run
    bool startQueued_ = false;  // waiting in the first-frame queue
    bool destroyRequested_ = false;
    bool destroyed_ = false;          // OnDestroy has run
    unsigned char withoutSteps_ = 0;  // StepBits of the steps this component does not override
};

/// Lets the physics service deliver trigger events to components (the hook is protected).
class PhysicsHookAccess {
  public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
};

}  // namespace rg
