#pragma once
// A scene: a named set of root objects. The start scene lives for the whole run; level scenes
// load additively on top of it and unload at the end of a frame.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeKey.h"

namespace rg {

class GameObject;
class Engine;

/// Per-scene data that another service attaches to a scene (its navigation world, its settings);
/// destroyed with the scene, after the scene's objects.
class SceneData {
  public:
    virtual ~SceneData() = default;
};

class Scene {
  public:
    enum class State { Loading, Loaded, Unloading };

    Scene(Engine& engine, int handle, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Return a number unique to this scene for the whole run.
    int handle() const { return handle_; }
    State state() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isUnloading() const { return state_ == State::Unloading; }
    Engine& engine() const { return *engine_; }

    /// Return the root objects in order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Move a root object to `index` among the roots.
    void MoveRoot(GameObject& object, size_t index);
    /// Take the root object `object` (with its children) from its scene into this one, as the
    /// last root. An object that has a parent stays where it is.
    void Adopt(GameObject& object);

    /// Return the attached data of type T, creating it on first use.
    template <typename T>
    T& Data() {
        auto& slot = data_[TypeKey::Of<T>()];
        if (!slot) {
            slot = std::make_unique<T>();
            dataOrder_.push_back(TypeKey::Of<T>());
        }
        return static_cast<T&>(*slot);
    }
    /// Return the attached data of type T, or null.
    template <typename T>
    T* FindData() const {
        auto it = data_.find(TypeKey::Of<T>());
        return it == data_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    /// Attach `data` as type T, replacing any earlier one.
    template <typename T>
    T& SetData(std::unique_ptr<T> data) {
        T& ref = *data;
        if (!data_.count(TypeKey::Of<T>())) {
            dataOrder_.push_back(TypeKey::Of<T>());
        }
        data_[TypeKey::Of<T>()] = std::move(data);
        return ref;
    }

  private:
    friend class Engine;
    friend class SceneManager;
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    Engine* engine_;
    int handle_;
    std::string name_;
    State state_ = State::Loading;
    std::vector<GameObject*> roots_;
    std::unordered_map<TypeKey, std::unique_ptr<SceneData>, TypeKeyHash> data_;
    std::vector<TypeKey> dataOrder_;
};

}  // namespace rg
