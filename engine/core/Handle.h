#pragma once
// Weak handles to scene objects and components. A handle carries a slot index and a generation:
// once its object or component is destroyed the slot's generation moves on and the handle reads
// as empty, even if the slot is reused.
#include <cstdint>
#include <type_traits>

namespace rg {

class GameObject;
class Component;

/// Slot index and generation of a scene object.
struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

/// Slot index and generation of a component.
struct ComponentId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    friend bool operator==(const ComponentId&, const ComponentId&) = default;
};

namespace detail {
/// Return the live object with this id in the current engine, or null.
GameObject* ResolveObject(ObjectId id);
/// Return the live component with this id in the current engine, or null.
Component* ResolveComponent(ComponentId id);
/// Return the id of a component.
ComponentId IdOf(const Component& c);
}  // namespace detail

/// A weak reference to a scene object.
class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(ObjectId id) : id_(id) {}
    ObjectRef(const GameObject* object);  // NOLINT(google-explicit-constructor): handles convert

    /// Return the object, or null once it is destroyed.
    GameObject* get() const { return detail::ResolveObject(id_); }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

  private:
    ObjectId id_;
};

/// A weak reference to a component of type T (a component class or an interface one implements).
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) {  // NOLINT(google-explicit-constructor): handles convert from pointers
        if (target) {
            if constexpr (std::is_base_of_v<Component, T>) {
                id_ = detail::IdOf(*target);
            } else {
                if (auto* c = dynamic_cast<const Component*>(target)) {
                    id_ = detail::IdOf(*c);
                }
            }
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

    /// Return the component, or null once it (or its object) is destroyed.
    T* get() const {
        Component* c = detail::ResolveComponent(id_);
        if (!c) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ComponentId id() const { return id_; }
    void Reset() { id_ = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

  private:
    ComponentId id_;
};

}  // namespace rg
