/*
 * Runs the game loop and owns the objects and components it acts on. Objects and components live
 * in slots addressed by an index and a generation; freeing a slot raises its generation, so kept
 * ids stop resolving instead of reaching a new occupant. Creating, attaching and reparenting end
 * in a refresh that calls the creation and enabling hooks, unless an open construction scope holds
 * them back until it closes. Frame then drives first-frame hooks, physics steps, per-frame hooks,
 * systems and rendering in a fixed order, and carries out queued destruction last. The step lists
 * and type lists keep creation order, and stale entries are swept out between walks.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace rg {

Engine* Engine::current_ = nullptr;

namespace detail {

// Gives null when no engine exists, so a handle that outlives the engine reads as empty rather
// than throwing as Current would.
GameObject* ResolveObject(ObjectId id) {
    Engine* e = Engine::TryCurrent();
    return e ? e->Resolve(id) : nullptr;
}

Component* ResolveComponent(ComponentId id) {
    Engine* e = Engine::TryCurrent();
    return e ? e->Resolve(id) : nullptr;
}

ComponentId IdOf(const Component& c) {
    return c.id();
}

}  // namespace detail

ObjectRef::ObjectRef(const GameObject* object) {
    if (object) {
        id_ = object->id();
    }
}

Engine::Engine(EngineSettings settings) : random_(settings.seed), scenes_(*this) {
    if (current_) {
        throw std::logic_error("only one Engine may exist at a time");
    }
    // Set before the start scene is created, so that code reached from there can already find the
    // engine through Current.
    current_ = this;
    // Each engine numbers its handles from a different base, so a handle kept from an earlier
    // engine (in tests) never resolves in a later one.
    static uint32_t engines = 0;
    serial_ = ++engines;
    // The low 12 bits of the serial become the top bits of the generation: the first engine starts
    // at 0x00100000, the second at 0x00200000. The 20 bits below count how often one slot has been
    // reused.
    generationBase_ = (serial_ & 0xFFFu) << 20;
    time_.fixedDeltaTime = settings.stepLength;
    log::Init();
    scenes_.SetActiveScene(scenes_.CreateScene(settings.startSceneName));
}

// Routines and timers go first, so none of them is left to act on objects being destroyed. Systems
// and current_ outlast DestroyAll because destruction hooks may still use them and resolve
// handles.
Engine::~Engine() {
    routines_.Clear();
    timers_.Clear();
    scenes_.DestroyAll();
    routines_.Clear();  // routines started by destruction hooks
    systemLookup_.clear();
    systems_.clear();
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) {
        throw std::logic_error("no Engine exists");
    }
    return *current_;
}

Engine* Engine::TryCurrent() {
    return current_;
}

// The object joins its parent's scene, or the active scene when it has no parent, and takes over
// the parent's active state. Its id is final before the constructor runs, since the slot is chosen
// first.
GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : scenes_.activeScene();
    uint32_t index;
    if (!freeObjects_.empty()) {
        // A reused slot already has a raised generation from DestroyObjectNow: if the last
        // occupant had 0x00100000, the new one gets 0x00100001 and old ids fail to match.
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.push_back({nullptr, generationBase_});
    }
    ObjectSlot& slot = objects_[index];
    slot.object = std::make_unique<GameObject>(*this, ObjectId{index, slot.generation},
                                               std::move(name), scene);
    GameObject& object = *slot.object;
    ++liveObjects_;
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
        object.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        scene.AddRoot(object);
    }
    NoteHierarchyChange();
    // Inside a construction scope the object is only noted; RefreshObject passes it over until
    // EndConstruction clears the flag.
    if (constructionDepth_ > 0) {
        object.constructing_ = true;
        constructed_.push_back(object.id());
    }
    return object;
}

// An index past the end, a raised generation and an emptied slot all give null, so callers need a
// single test.
GameObject* Engine::Resolve(ObjectId id) const {
    if (id.index >= objects_.size()) {
        return nullptr;
    }
    const ObjectSlot& slot = objects_[id.index];
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

Component* Engine::Resolve(ComponentId id) const {
    if (id.index >= components_.size()) {
        return nullptr;
    }
    const ComponentSlot& slot = components_[id.index];
    return slot.generation == id.generation ? slot.component : nullptr;
}

// Only marks and queues; DestroyPending does the work at the end of the frame. The flag keeps a
// second call from queueing the object twice, and the queue holds an id, so an object destroyed by
// another route in the meantime is skipped.
void Engine::Destroy(GameObject& object) {
    if (object.destroyRequested_ || object.destroying_) {
        return;
    }
    object.destroyRequested_ = true;
    destroyQueue_.push_back(object.id());
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_ || component.destroyed_) {
        return;
    }
    component.destroyRequested_ = true;
    componentDestroyQueue_.push_back(component.id());
}

// The hooks have run and the memory is released when this returns, so references to the object or
// its descendants must not be used afterwards.
void Engine::DestroyImmediate(GameObject& object) {
    DestroyObjectNow(object);
}

GameObject* Engine::Find(std::string_view name) const {
    // Depth-first over the loaded scenes' active objects.
    std::vector<const Transform*> stack;
    for (Scene* scene : scenes_.scenes()) {
        if (!scene->isLoaded()) {
            continue;
        }
        // Pushed in reverse so that the first root is popped first; children are treated the same
        // way below. Matches are therefore found in hierarchy order, and the first one wins.
        for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it) {
            stack.push_back(&(*it)->transform());
        }
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            GameObject& o = t->gameObject();
            // Skipping here also leaves out the whole subtree, which is why testing the object's
            // own flag is enough.
            if (!o.activeSelf() || o.destroying_) {
                continue;
            }
            if (o.name() == name) {
                return &o;
            }
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) {
                stack.push_back(*it);
            }
        }
    }
    return nullptr;
}

// Fills the new list from creationOrder_, so existing components stand in the order that later
// ones are appended in. `cast` must return null for a component that does not belong in the list;
// a non-null result is stored beside the id.
size_t Engine::AddTypeList(const std::type_info& type, void* (*cast)(Component&)) const {
    const size_t index = typeLists_.size();
    TypeList& list = typeLists_.emplace_back();
    list.cast = cast;
    for (Component* c : creationOrder_) {
        if (c && !c->destroyed_) {
            if (void* as = cast(*c)) {
                list.entries.push_back({c->id_, as});
            }
        }
    }
    typeListIndex_.emplace(TypeKey::Of(type), index);
    listsOfType_.clear();  // worked out again per dynamic type, now with this list
    return index;
}

// Works out once per dynamic type which lists take a component, then answers from the cache. This
// relies on whether `cast` succeeds depending on the dynamic type alone, not on the state of a
// particular component.
const std::vector<size_t>& Engine::ListsFor(Component& c) const {
    auto [it, added] = listsOfType_.try_emplace(std::type_index(typeid(c)));
    if (added) {
        for (size_t i = 0; i < typeLists_.size(); ++i) {
            if (typeLists_[i].cast(c)) {
                it->second.push_back(i);
            }
        }
    }
    return it->second;
}

// Must not run during a walk of these lists, because it moves entries. Closing the holes also
// renumbers the components: with A, null, C the order becomes A, C and C's orderIndex_ drops from
// 2 to 1.
void Engine::CompactLists() {
    for (TypeList& list : typeLists_) {
        if (list.dead == 0) {
            continue;
        }
        std::erase_if(list.entries, [this](const TypeEntry& e) { return !LiveEntry(e); });
        list.dead = 0;
    }
    if (creationOrderHoles_ > 0) {
        std::erase(creationOrder_, nullptr);
        for (size_t i = 0; i < creationOrder_.size(); ++i) {
            creationOrder_[i]->orderIndex_ = i;
        }
        creationOrderHoles_ = 0;
    }
}

// The component's own enabled flag is not consulted: a disabled component on an active object can
// still be found.
bool Engine::IsFindable(const Component& c) const {
    const GameObject& o = c.gameObject();
    return !c.destroyed_ && !o.destroying_ && o.scene().isLoaded() && o.activeInHierarchy();
}

// Inserts before the first system with a higher order, so equal orders keep their insertion order:
// adding 10 to 10, 20 gives the old 10, the new 10, then 20. The frame loops hold iterators into
// systems_, so a system must not be inserted from within another system's step.
void Engine::InsertSystem(std::unique_ptr<FrameSystem> system) {
    const int order = system->order();
    auto it = std::find_if(systems_.begin(), systems_.end(),
                           [order](const auto& s) { return s->order() > order; });
    systems_.insert(it, std::move(system));
    systemLookup_.clear();
}

void Engine::SetTimeScale(double scale) {
    // A negative scale becomes 0, which makes deltaTime 0 while unscaled time keeps running.
    time_.timeScale = std::max(0.0, scale);
}

void Engine::SetStepLength(double seconds) {
    // A length at or below Time::kMinStep makes RunPhysicsSteps return at once, which turns
    // physics steps off.
    time_.fixedDeltaTime = std::max(0.0, seconds);
}

// --- Hierarchy and liveness -------------------------------------------------------------------

void Engine::Reparent(GameObject& object, GameObject* parent) {
    // `parent` must not be the object itself or one of its descendants, or the scene walk below
    // would circle without end. The object leaves its old parent or root list first, while scene_
    // still names the scene that holds it.
    Transform& t = object.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
    } else {
        object.scene_->RemoveRoot(object);
    }
    t.MarkWorldDirty();
    ++reparents_;
    NoteHierarchyChange();
    if (parent) {
        t.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&t);
        // An object belongs to the scene of its parent.
        std::vector<Transform*> stack{&t};
        while (!stack.empty()) {
            Transform* c = stack.back();
            stack.pop_back();
            c->owner_->scene_ = parent->scene_;
            stack.insert(stack.end(), c->children_.begin(), c->children_.end());
        }
    } else {
        t.parent_ = nullptr;
        object.scene_->AddRoot(object);
    }
    // The active flags must be current before RefreshTree, which decides from them which hooks to
    // run.
    object.UpdateActiveInHierarchy();
    if (!object.constructing_) {
        RefreshTree(object);
    }
}

// The component gets its id, its list entries and its owner before any hook runs, so a hook can
// already look it up. The reference `c` stays valid throughout, as only the owning pointer moves.
void Engine::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = &object;
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.push_back({nullptr, generationBase_});
    }
    components_[index].component = &c;
    c.id_ = ComponentId{index, components_[index].generation};
    c.orderIndex_ = creationOrder_.size();
    creationOrder_.push_back(&c);
    // A step the type is known not to override is never walked for it: a component that is
    // never enabled (a closed window's, a hidden spare's) would otherwise stay in every list.
    c.withoutSteps_ |= c.stepsNotOverridden();
    // A type that overrides only OnFrame and declares so reports 1 + 4 = 5, and enters frameList_
    // alone. A type that reports 0 enters all three lists and falls out of those whose default
    // hook it turns out to run.
    for (StepList* list : {&physicsStepList_, &frameList_, &afterFrameList_}) {
        if (!(c.withoutSteps_ & list->bit)) {
            list->entries.push_back(c.id_);
        }
    }
    for (size_t list : ListsFor(c)) {
        typeLists_[list].entries.push_back({c.id_, typeLists_[list].cast(c)});
    }
    NoteHierarchyChange();
    object.components_.push_back(std::move(component));
    if (constructionDepth_ > 0) {
        // Added to an object made before the scope opened: its hooks wait for the scope too.
        if (!object.constructing_ && std::find(constructed_.begin(), constructed_.end(),
                                               object.id()) == constructed_.end()) {
            constructed_.push_back(object.id());
        }
        return;
    }
    RefreshObject(object);
}

// Brings each component's created and live state in line with the object's active state, calling
// just the hooks that are due. Running it again without a change calls nothing, so callers may
// refresh freely.
void Engine::RefreshObject(GameObject& object) {
    if (object.constructing_ || object.destroying_) {
        return;
    }
    // By index: a hook may add components to this object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) {
            continue;
        }
        if (!c.created_ && object.activeInHierarchy()) {
            // Set before the hook, so a refresh triggered from inside OnCreate does not create the
            // component again.
            c.created_ = true;
            c.OnCreate();
        }
        // Worked out after OnCreate, because that hook may disable the component or deactivate its
        // object.
        const bool shouldLive = c.created_ && c.enabled_ && object.activeInHierarchy();
        if (shouldLive && !c.live_) {
            c.live_ = true;
            NoteHierarchyChange();
            c.OnEnable();
            // A component switched off and on again before its first frame is still in the queue,
            // and startQueued_ keeps it from being entered twice.
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                firstFrameQueue_.push_back(c.id_);
            }
        } else if (!shouldLive && c.live_) {
            c.live_ = false;
            NoteHierarchyChange();
            c.OnDisable();
        }
    }
}

void Engine::RefreshTree(GameObject& root) {
    if (root.constructing_) {
        return;
    }
    // A hook may destroy `root` at once, so it is held by a weak handle and checked before its
    // children are touched.
    const ObjectRef ref(&root);
    RefreshObject(root);
    if (!ref) {
        return;
    }
    // A copy, since hooks may add or remove children and would otherwise invalidate the loop's
    // iterators.
    const auto children = root.transform_.children_;
    for (Transform* child : children) {
        RefreshTree(*child->owner_);
    }
}

// An exception leaving a destructor would end the program, so a failing hook is logged here
// instead.
Engine::ConstructionScope::~ConstructionScope() {
    try {
        Close();
    } catch (const std::exception& e) {
        log::Error("A creation hook failed while its scope was being left: {}", e.what());
    }
}

// Only the outermost scope releases the batch. The flags of all its objects are cleared before the
// first refresh, because RefreshTree stops at an object still marked as under construction and
// would miss its subtree.
void Engine::EndConstruction() {
    if (--constructionDepth_ > 0) {
        return;
    }
    // Emptied before hooks run, so a scope opened by a hook collects its own batch.
    auto made = std::exchange(constructed_, {});
    for (ObjectId id : made) {
        if (GameObject* o = Resolve(id)) {
            o->constructing_ = false;
        }
    }
    // Top-level objects of the batch, in creation order; RefreshTree walks parents before
    // children.
    for (ObjectId id : made) {
        GameObject* o = Resolve(id);
        if (!o) {
            continue;
        }
        // For a batch of A, B under A, and C, only A and C are refreshed here; B is reached
        // through A, after its parent's hooks.
        Transform* p = o->transform_.parent_;
        const bool parentInBatch =
            p && std::find(made.begin(), made.end(), p->owner_->id()) != made.end();
        if (!parentInBatch) {
            RefreshTree(*o);
        }
    }
}

void Engine::LogMove(GameObject& object) {
    movedTransforms_.push_back(object.id());
}

// Hands over the moves logged since the last call and empties the log. Objects destroyed in
// between no longer resolve and are left out.
std::vector<Transform*> Engine::TakeMovedTransforms() {
    std::vector<Transform*> out;
    out.reserve(movedTransforms_.size());
    for (ObjectId id : movedTransforms_) {
        if (GameObject* o = Resolve(id)) {
            Transform& t = o->transform_;
            t.moveLogged_ = false;
            // Read now, so the transform is clean and its next change is logged again.
            t.world();
            out.push_back(&t);
        }
    }
    movedTransforms_.clear();
    return out;
}

// --- The frame --------------------------------------------------------------------------------

template <typename Hook>
void Engine::ForEachLive(StepList& list, Hook hook) {
    // By index with the size re-read: components created during the walk are appended, and run
    // no per-frame hook before their first-frame hook anyway. Stale entries (destroyed, or found
    // not to override the hook) are dropped after the walk that meets them, keeping the order.
    const unsigned char bit = list.bit;
    size_t stale = 0;
    // Resolve without the range check: slots are never taken away, so a listed id is in range.
    const auto live = [this](ComponentId id) -> Component* {
        const ComponentSlot& slot = components_[id.index];
        return slot.generation == id.generation ? slot.component : nullptr;
    };
    for (size_t i = 0; i < list.entries.size(); ++i) {
        Component* c = live(list.entries[i]);
        // Component's default hook sets this bit when called, so a type without the step costs one
        // call and is then dropped, at the latest by the next walk.
        if (!c || (c->withoutSteps_ & bit)) {
            ++stale;
            continue;
        }
        // A disabled component is passed over but keeps its entry, so it resumes at its old place
        // in creation order.
        if (c->live_ && c->started_ && !c->destroyed_) {
            hook(*c);
        }
    }
    if (stale > 0) {
        std::erase_if(list.entries, [&live, bit](ComponentId id) {
            const Component* c = live(id);
            return !c || (c->withoutSteps_ & bit);
        });
    }
}

void Engine::RunFirstFrameHooks() {
    // Hooks may enable more components; repeat until none are pending (bounded against a
    // component that keeps creating others in its first frame).
    for (int pass = 0; pass < 64 && !firstFrameQueue_.empty(); ++pass) {
        // Taken out whole, since hooks push onto firstFrameQueue_ while this runs. What they add
        // is handled by the next pass; anything left after the last pass waits for the next frame.
        auto queue = std::exchange(firstFrameQueue_, {});
        for (ComponentId id : queue) {
            Component* c = Resolve(id);
            if (!c) {
                continue;
            }
            // Cleared even if the component is no longer live, so that enabling it later queues it
            // again.
            c->startQueued_ = false;
            if (c->live_ && !c->started_ && !c->destroyed_) {
                c->started_ = true;
                c->OnFirstFrame();
            }
        }
    }
}

void Engine::RunPhysicsSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= Time::kMinStep) {
        return;  // time stands still for physics
    }
    // Unused time carries over: with a step of 0.02 s, a 0.05 s frame runs two steps and keeps
    // 0.01 s for the next, provided the step cap is not reached.
    accumulator_ += time_.deltaTime;
    const double frameDelta = time_.deltaTime;
    int steps = 0;
    // The small tolerance lets a sum that rounding left just short of a whole step still count as
    // one.
    while (accumulator_ + 1e-9 >= step && steps < Time::kMaxStepsPerFrame) {
        time_.inPhysicsStep = true;
        // Hooks read the step length as deltaTime, and the frame's own value is put back after
        // each step. Components go before systems, so what they set is in place when the systems
        // take the same step.
        time_.deltaTime = step;
        ForEachLive(physicsStepList_, [](Component& c) { c.OnPhysicsStep(); });
        for (auto& s : systems_) {
            s->PhysicsStep(step);
        }
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
        accumulator_ -= step;
        ++steps;
    }
    if (steps == Time::kMaxStepsPerFrame && accumulator_ >= step) {
        accumulator_ = 0;  // a slow frame's excess is dropped, not owed
    }
    // The tolerance above can leave a tiny negative remainder, which must not be owed to the next
    // frame.
    accumulator_ = std::max(accumulator_, 0.0);
}

void Engine::Frame(double realSeconds) {
    // Taken before the pause zeroes realSeconds, so wall time keeps moving while the game is
    // paused.
    time_.wallDeltaTime = std::min(std::max(0.0, realSeconds), Time::kMaxFrameTime);
    realSeconds = paused_ ? 0.0 : std::max(0.0, realSeconds);
    time_.paused = paused_;
    time_.unscaledDeltaTime = realSeconds;
    // The cap applies before the scale, so at a scale of 2 a long frame can still yield twice
    // kMaxFrameTime. Unscaled time is not capped.
    time_.deltaTime = std::min(realSeconds, Time::kMaxFrameTime) * time_.timeScale;
    time_.unscaledTime += realSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    routines_.BeginFrame(time_);
    timers_.BeginFrame(time_);

    for (auto& s : systems_) {
        s->BeginFrame(time_);
    }
    scenes_.RunPendingLoads();

    // Runs after the loads, so components they enable start in this frame, and also while paused.
    // Components enabled later in the frame wait for the next one, as ForEachLive skips those not
    // started.
    RunFirstFrameHooks();
    if (paused_) {
        // The game stands still: no physics, routines or timers, and only the components that
        // ask for it (the pause control itself) take their per-frame steps.
        ForEachLive(frameList_, [](Component& c) {
            if (c.RunsWhilePaused()) {
                c.OnFrame();
            }
        });
    } else {
        RunPhysicsSteps();
        ForEachLive(frameList_, [](Component& c) { c.OnFrame(); });
        routines_.Tick(time_);
        timers_.Tick(time_);
    }
    // Advance and Render run while paused too, with a deltaTime of 0.
    for (auto& s : systems_) {
        s->Advance(time_);
    }

    if (!paused_) {
        ForEachLive(afterFrameList_, [](Component& c) { c.OnAfterFrame(); });
    }

    for (auto& s : systems_) {
        s->Render(time_);
    }

    // Destruction comes after rendering, so an object queued this frame is still there for the
    // systems' Advance and Render. CompactLists has to follow it, as it sweeps up the entries and
    // holes that destruction leaves.
    DestroyPending();
    scenes_.FinishUnloads();
    routines_.PruneDeadHosts();
    CompactLists();
    for (auto& s : systems_) {
        s->EndFrame(time_);
    }
}

// --- Destruction ------------------------------------------------------------------------------

void Engine::DestroyPending() {
    // Destruction hooks may destroy more; bounded so a hook that keeps destroying cannot hang.
    for (int pass = 0; pass < 64; ++pass) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) {
            return;
        }
        // Components go before objects, and both queues are taken out whole because hooks may add
        // to them. Additions wait for the next pass, or for the next frame once the passes run
        // out.
        auto comps = std::exchange(componentDestroyQueue_, {});
        for (ComponentId id : comps) {
            if (Component* c = Resolve(id)) {
                DestroyComponentNow(*c);
            }
        }
        auto objs = std::exchange(destroyQueue_, {});
        for (ObjectId id : objs) {
            if (GameObject* o = Resolve(id)) {
                DestroyObjectNow(*o);
            }
        }
    }
}

// OnDisable precedes OnDestroy, and each flag changes before its hook so that re-entry cannot
// repeat it. A component that was never created gets no OnDestroy but is still marked destroyed.
void Engine::RunDestroyHooks(Component& c) {
    NoteHierarchyChange();
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    if (c.created_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
    }
    c.destroyed_ = true;
}

// Must be called while the component is still whole, since ListsFor reads its dynamic type. Its
// place in creationOrder_ is set to null rather than erased, which keeps the other components'
// orderIndex_ correct until CompactLists.
void Engine::FreeComponentSlot(Component& c) {
    ComponentSlot& slot = components_[c.id_.index];
    slot.component = nullptr;
    ++slot.generation;
    freeComponents_.push_back(c.id_.index);
    if (c.orderIndex_ < creationOrder_.size() && creationOrder_[c.orderIndex_] == &c) {
        creationOrder_[c.orderIndex_] = nullptr;
        ++creationOrderHoles_;
    }
    for (size_t list : ListsFor(c)) {
        ++typeLists_[list].dead;
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_ && !Resolve(c.id_)) {
        return;
    }
    RunDestroyHooks(c);
    FreeComponentSlot(c);
    GameObject& o = c.gameObject();
    // Searched for after the hooks have run, because they may have added or removed components and
    // shifted its position.
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&c](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        // Moved out first, so the component's destructor runs once the object's list no longer
        // holds it.
        auto owned = std::move(*it);
        o.components_.erase(it);
    }
}

// Destroys the children first, then runs this object's hooks, unlinks it and frees the slots.
// Component slots are freed only after the last hook, so siblings can still resolve each other in
// OnDestroy.
void Engine::DestroyObjectNow(GameObject& object) {
    if (object.destroying_) {
        return;
    }
    // Set first, so a hook that destroys this object again returns at once and RefreshObject runs
    // no more enabling hooks on it.
    object.destroying_ = true;
    NoteHierarchyChange();
    // A copy, because each child erases itself from this object's children_ as it goes.
    const auto children = object.transform_.children_;
    for (Transform* child : children) {
        DestroyObjectNow(*child->owner_);
    }
    // By index, as a hook may add a component and reallocate the list. The loop reaches such a
    // latecomer too and marks it destroyed without hooks, since it was never created.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        RunDestroyHooks(*object.components_[i]);
    }
    Transform& t = object.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else {
        object.scene_->RemoveRoot(object);
    }
    for (auto& c : object.components_) {
        FreeComponentSlot(*c);
    }
    const ObjectId id = object.id_;
    ObjectSlot& slot = objects_[id.index];
    // Raised before the object is released, so code run by its destructors can no longer resolve
    // the id.
    ++slot.generation;
    freeObjects_.push_back(id.index);
    --liveObjects_;
    auto owned = std::move(slot.object);  // destroyed here, after the slot reads empty
}

}  // namespace rg
