#pragma once
// A scene object: a name, an active flag, a layer (0-31), a tag, its scene, one transform and a
// list of components. Objects are created and destroyed through the Engine.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace rg {

class Engine;
class Scene;

class GameObject {
  public:
    GameObject(Engine& engine, ObjectId id, std::string name, Scene& scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Return the object's own active flag.
    bool activeSelf() const { return active_; }
    /// Return whether this object and all its ancestors are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Set the active flag; components below hear OnEnable/OnDisable as their liveness changes.
    void SetActive(bool active);
    /// Return the physics layer, 0..31.
    int layer() const { return layer_; }
    /// Set the physics layer (clamped to 0..31).
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);

    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    ObjectId id() const { return id_; }
    /// Return whether Destroy was called on this object or an ancestor.
    bool destroyRequested() const;

    /// Create a component of type T on this object.
    template <typename T, typename... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    /// Attach an already made component (used by the content registry).
    Component& AddComponent(std::unique_ptr<Component> component);

    /// Return the first component that is (or derives from, or implements) T, or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    /// Return every component of this object that is a T.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Return the last T on this object that `accept` takes, walking the components from the
    /// last back without collecting them.
    template <typename T, typename Accept>
    T* LastComponentWhere(Accept accept) const {
        for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
            if (auto* t = dynamic_cast<T*>(it->get()); t && !(*it)->destroyed_ && accept(*t)) {
                return t;
            }
        }
        return nullptr;
    }
    /// Return the first T on this object or a descendant (self first, then depth-first in child
    /// order); inactive objects are skipped unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : transform_.children()) {
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    /// Return every T on this object and its descendants, in the same order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Return the first T on this object or an ancestor (self first), or null.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o;
             o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr) {
            if (auto* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// Return the components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Scene;

    /// Recompute the cached activeInHierarchy of this object and everything below it.
    void UpdateActiveInHierarchy();

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* child : transform_.children()) {
            child->gameObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    Engine* engine_;
    ObjectId id_;
    std::string name_;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // active_ of this object and every ancestor
    bool destroyRequested_ = false;
    bool destroying_ = false;
    bool constructing_ = false;  // made inside an open construction scope
};

}  // namespace rg
