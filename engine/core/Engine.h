#pragma once
// The engine: owns every scene object, component, scene and frame service, and runs the frame.
//
// One frame (Frame), in this order:
//   1. Input is read (systems' BeginFrame); scene loads requested earlier are filled.
//   2. Pending first-frame hooks run (repeating until none are pending).
//   3. Physics: the scaled frame time is added to an accumulator; while it holds a whole step,
//      the physics-step hooks run, then the systems' PhysicsStep (world step, trigger events).
//      A step length at or below 1e-5 s runs no step; at most 8 steps run, the rest is dropped.
//   4. Per-frame hooks.
//   5. Routines resume; timers fire; systems' Advance (tweens).
//   6. After-frame hooks.
//   7. Systems' Render.
//   8. Objects and components marked for destruction are destroyed (destruction hooks run,
//      children first); unloading scenes go; systems' EndFrame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/TypeKey.h"

namespace rg {

/// Settings an engine starts with.
struct EngineSettings {
    uint64_t seed = 0;
    double stepLength = 0.02;
    std::string startSceneName = "Start";
};

class Engine {
  public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Return the live engine (there is one at a time); throws when there is none.
    static Engine& Current();
    /// Return the live engine, or null.
    static Engine* TryCurrent();

    // Objects.
    /// Create an object under `parent`, or at the root of the active scene.
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Mark an object and its children for destruction at the end of the frame.
    void Destroy(GameObject& object);
    /// Mark a component for destruction at the end of the frame.
    void Destroy(Component& component);
    /// Destroy an object and its children now (for layout tools and shutdown).
    void DestroyImmediate(GameObject& object);
    /// Return the first active object of a loaded scene with this name, or null.
    GameObject* Find(std::string_view name) const;
    /// Return every T on active objects of loaded scenes not being unloaded, in creation order.
    template <typename T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (const TypeEntry& e : ListOf<T>().entries) {
            if (const Component* c = LiveEntry(e); c && IsFindable(*c)) {
                out.push_back(static_cast<T*>(e.as));
            }
        }
        return out;
    }
    /// Return the first T FindAll would return, or null.
    template <typename T>
    T* FindFirst() const {
        for (const TypeEntry& e : ListOf<T>().entries) {
            if (const Component* c = LiveEntry(e); c && IsFindable(*c)) {
                return static_cast<T*>(e.as);
            }
        }
        return nullptr;
    }
    GameObject* Resolve(ObjectId id) const;
    Component* Resolve(ComponentId id) const;

    /// While a construction scope is open, new objects and components run no hooks; when the
    /// outermost scope closes, the objects made in it run their creation and enable hooks, parents
    /// before children. Templates are built this way so references resolve before any hook runs.
    ///
    /// Close() ends the scope and lets an exception a hook throws (broken content it loads)
    /// reach the caller. A scope left open ends in its destructor, which cannot pass an
    /// exception on: there a throwing hook is logged and the rest of the batch runs no hooks.
    class ConstructionScope {
      public:
        explicit ConstructionScope(Engine& e) : engine_(&e) { ++e.constructionDepth_; }
        ConstructionScope(ConstructionScope&& o) noexcept
            : engine_(std::exchange(o.engine_, nullptr)) {}
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
        ConstructionScope& operator=(ConstructionScope&&) = delete;
        ~ConstructionScope();
        /// End the scope now; the hooks it runs may throw.
        void Close() {
            if (Engine* e = std::exchange(engine_, nullptr)) {
                e->EndConstruction();
            }
        }

      private:
        Engine* engine_;
    };
    ConstructionScope BeginConstruction() { return ConstructionScope(*this); }

    // The frame.
    /// Run one frame that lasted `realSeconds` of real time.
    void Frame(double realSeconds);
    const Time& time() const { return time_; }
    /// Set the global time scale (negative values read as 0).
    void SetTimeScale(double scale);
    double timeScale() const { return time_.timeScale; }
    /// Set the physics step length in seconds (0 stops physics).
    void SetStepLength(double seconds);
    double stepLength() const { return time_.fixedDeltaTime; }
    /// Pause or resume the game from the next frame on. While paused the clock stands still
    /// (scaled and real frame times read 0, so tweens and timers hold), physics does not step,
    /// routines and timers do not run, and per-frame and after-frame hooks run only for
    /// components whose RunsWhilePaused() says so. Input, the interface and drawing go on.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    /// Ask the application loop to stop after this frame.
    void RequestQuit() { quitRequested_ = true; }
    /// Ask the windowed loop for `fps` frames a second (at or below 0: keep the current rate).
    /// Headless runs keep their fixed clock, so they stay the same frame for frame.
    void SetTargetFrameRate(double fps) {
        if (fps > 0) {
            targetFrameRate_ = fps;
        }
    }
    double targetFrameRate() const { return targetFrameRate_; }
    bool quitRequested() const { return quitRequested_; }

    // Services.
    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    TimerService& timers() { return timers_; }
    Random& random() { return random_; }

    /// Take ownership of a frame system.
    template <typename S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        InsertSystem(std::move(system));
        return ref;
    }
    /// Return the system of type S, or null.
    template <typename S>
    S* GetSystem() const {
        auto [it, added] = systemLookup_.try_emplace(TypeKey::Of<S>(), nullptr);
        if (added) {
            for (const auto& s : systems_) {
                if (auto* t = dynamic_cast<S*>(s.get())) {
                    it->second = t;
                    break;
                }
            }
        }
        return static_cast<S*>(it->second);
    }

    /// Return the components in creation order (null where one was destroyed this frame).
    const std::vector<Component*>& componentsInCreationOrder() const { return creationOrder_; }
    /// Return the number of live objects.
    size_t objectCount() const { return liveObjects_; }

    // Used by GameObject, Transform and Component.
    void Reparent(GameObject& object, GameObject* parent);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component);
    void RefreshTree(GameObject& root);
    uint64_t NextTransformVersion() { return ++transformVersion_; }
    /// Return a number that grows whenever what the lookups see may have changed: a component
    /// added, enabled, disabled or destroyed, an object activated, moved in the tree, retagged
    /// or destroyed, a scene loaded or unloading. Caches of lookups compare it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void NoteHierarchyChange() { ++hierarchyVersion_; }
    /// Return a number telling this engine from every other one made in the run.
    uint32_t serial() const { return serial_; }
    /// Return how many times an object was moved in the tree so far.
    uint64_t reparentCount() const { return reparents_; }
    /// Return the newest transform stamp: it grows whenever any transform changes, so a service
    /// that mirrors transforms can skip its sync when nothing moved.
    uint64_t transformVersion() const { return transformVersion_; }
    /// Return the watched transforms (Transform::Watch) that moved, or whose parent chain
    /// changed, since the last call, each once, in the order they first moved. One service (the
    /// physics world) reads this log.
    std::vector<Transform*> TakeMovedTransforms();
    void LogMove(GameObject& object);

  private:
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 0;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 0;
    };

    /// One component in a per-type list: its handle and the pointer it is found as.
    struct TypeEntry {
        ComponentId id;
        void* as = nullptr;
    };
    /// Every component of one type (derived types and implementations included), in creation
    /// order. Entries of destroyed components read as empty until the list is compacted.
    struct TypeList {
        void* (*cast)(Component&) = nullptr;  // the component as the type, or null
        std::vector<TypeEntry> entries;
        size_t dead = 0;
    };
    template <typename T>
    static void* CastTo(Component& c) {
        return static_cast<void*>(dynamic_cast<T*>(&c));
    }
    template <typename T>
    const TypeList& ListOf() const {
        auto it = typeListIndex_.find(TypeKey::Of<T>());
        const size_t index =
            it != typeListIndex_.end() ? it->second : AddTypeList(typeid(T), &CastTo<T>);
        return typeLists_[index];
    }
    size_t AddTypeList(const std::type_info& type, void* (*cast)(Component&)) const;
    /// Return the indices of the type lists a component of this dynamic type belongs to.
    const std::vector<size_t>& ListsFor(Component& c) const;
    const Component* LiveEntry(const TypeEntry& e) const {
        const ComponentSlot& slot = components_[e.id.index];
        return slot.generation == e.id.generation ? slot.component : nullptr;
    }
    void CompactLists();
    bool IsFindable(const Component& c) const;
    void InsertSystem(std::unique_ptr<FrameSystem> system);
    void EndConstruction();
    void RefreshObject(GameObject& object);
    void RunFirstFrameHooks();
    void RunPhysicsSteps();
    /// The components that may have one of the per-step hooks, in creation order.
    struct StepList {
        unsigned char bit = 0;  // the Component::StepBit of the hook
        std::vector<ComponentId> entries;
    };
    template <typename Hook>
    void ForEachLive(StepList& list, Hook hook);
    void DestroyPending();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyHooks(Component& c);
    void FreeComponentSlot(Component& c);

    static Engine* current_;

    Time time_;
    double accumulator_ = 0;
    bool quitRequested_ = false;
    double targetFrameRate_ = 60;
    bool paused_ = false;
    uint64_t transformVersion_ = 0;
    uint32_t generationBase_;
    uint32_t serial_ = 0;

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    std::vector<Component*> creationOrder_;
    size_t creationOrderHoles_ = 0;
    // Every component starts in these; it leaves one once destroyed, or once it turns out not to
    // override that hook, so the frame walks only the components that take the step.
    StepList physicsStepList_{Component::kPhysicsStep, {}};
    StepList frameList_{Component::kFrame, {}};
    StepList afterFrameList_{Component::kAfterFrame, {}};
    size_t liveObjects_ = 0;
    uint64_t hierarchyVersion_ = 0;
    uint64_t reparents_ = 0;
    // Lookup indices, built on first use of each type.
    mutable std::vector<TypeList> typeLists_;
    mutable std::unordered_map<TypeKey, size_t, TypeKeyHash> typeListIndex_;
    mutable std::unordered_map<std::type_index, std::vector<size_t>> listsOfType_;
    mutable std::unordered_map<TypeKey, FrameSystem*, TypeKeyHash> systemLookup_;

    int constructionDepth_ = 0;
    std::vector<ObjectId> constructed_;
    std::vector<ComponentId> firstFrameQueue_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ComponentId> componentDestroyQueue_;
    std::vector<ObjectId> movedTransforms_;

    std::vector<std::unique_ptr<FrameSystem>> systems_;
    Random random_;
    RoutineScheduler routines_;
    TimerService timers_;
    SceneManager scenes_;
};

/// Wait for a scene load to finish (a routine awaitable).
inline WaitUntil WaitLoad(std::shared_ptr<SceneLoad> load) {
    return WaitUntil{[load] { return load->done; }};
}

}  // namespace rg
