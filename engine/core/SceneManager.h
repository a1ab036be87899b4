#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace rg {

class Engine;

/// The progress of one asynchronous scene load; a routine can wait on it with WaitLoad.
struct SceneLoad {
    std::string name;
    Scene* scene = nullptr;  // set when the load finished without error
    bool done = false;
    std::string error;  // set when the loader failed
};

/// Fills a fresh scene with the content of the scene named `scene.name()`; throws on failure.
using SceneLoader = std::function<void(Scene& scene)>;

/// Creates, loads and unloads scenes.
class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Create an empty, loaded scene (the start scene, or a scene built in code).
    Scene& CreateScene(const std::string& name);
    /// Return the scene new objects are created in.
    Scene& activeScene() const { return *active_; }
    /// Make `scene` the one new objects are created in.
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    /// Set what fills a scene on LoadAdditiveAsync (the content service registers it).
    void SetLoader(SceneLoader loader) { loader_ = std::move(loader); }
    /// Begin loading the scene `name` on top of the others; it is filled at the start of the next
    /// frame, so the load always spans a frame.
    std::shared_ptr<SceneLoad> LoadAdditiveAsync(const std::string& name);
    /// Begin unloading: from now on lookups skip the scene's objects; they are destroyed at the
    /// end of this frame. The active scene falls back to the first loaded scene. The start scene
    /// (the first one created) is never unloaded: asking logs a warning.
    void Unload(Scene& scene);
    /// Return the first loaded (not unloading) scene with this name, or null.
    Scene* Find(const std::string& name) const;
    /// Keep the root object `object` for the whole run: it moves into the start scene, which is
    /// never unloaded.
    void KeepAcrossLoads(GameObject& object);
    /// Return every scene, in creation order.
    std::vector<Scene*> scenes() const;
    /// Return the scene with this handle, in whatever state, or null.
    Scene* WithHandle(int handle) const;

    /// Frame step 1: run the loads requested before this frame, after destroying the scenes
    /// already unloading.
    void RunPendingLoads();
    /// Frame step 8: destroy unloading scenes (their objects first).
    void FinishUnloads();
    /// Destroy every scene (engine shutdown).
    void DestroyAll();

  private:
    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::shared_ptr<SceneLoad>> pending_;
    Scene* active_ = nullptr;
    SceneLoader loader_;
    int nextHandle_ = 1;
};

}  // namespace rg
