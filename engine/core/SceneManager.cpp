#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rg {

namespace {

/// Hand the pages a whole scene's objects held back to the system. The allocator keeps freed
/// memory for reuse, and each level is laid out differently from the last, so over a campaign
/// the holes between what stays (caches, the menu) add up to tens of megabytes never used again.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(engine_, nextHandle_++, name));
    Scene& scene = *scenes_.back();
    scene.state_ = Scene::State::Loaded;
    if (!active_) {
        active_ = &scene;
    }
    return scene;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAdditiveAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    pending_.push_back(load);
    return load;
}

void SceneManager::RunPendingLoads() {
    if (pending_.empty()) {
        return;
    }
    // A scene left in the same breath as the next is asked for (a retry, the next level) goes
    // first: the two levels never stand in memory side by side.
    FinishUnloads();
    auto loads = std::exchange(pending_, {});
    for (auto& load : loads) {
        scenes_.push_back(std::make_unique<Scene>(engine_, nextHandle_++, load->name));
        Scene& scene = *scenes_.back();
        // Objects the loader makes belong to the new scene.
        Scene* previous = active_;
        active_ = &scene;
        try {
            if (!loader_) {
                throw std::runtime_error("no scene loader is registered");
            }
            loader_(scene);
            scene.state_ = Scene::State::Loaded;
            engine_.NoteHierarchyChange();
            load->scene = &scene;
        } catch (const std::exception& e) {
            load->error = e.what();
            log::Error("Scene \"{}\" failed to load: {}", load->name, e.what());
            scene.state_ = Scene::State::Unloading;
        }
        active_ = previous;
        load->done = true;
    }
}

void SceneManager::Unload(Scene& scene) {
    if (scene.state_ == Scene::State::Unloading) {
        return;
    }
    // The start scene holds what lives for the whole run (the player rig, the services).
    if (!scenes_.empty() && &scene == scenes_.front().get()) {
        log::Warn("The start scene \"{}\" is never unloaded", scene.name());
        return;
    }
    // Marked before the search below, so the scene cannot be picked as its own replacement.
    scene.state_ = Scene::State::Unloading;
    engine_.NoteHierarchyChange();
    if (active_ == &scene) {
        active_ = nullptr;
        for (auto& s : scenes_) {
            if (s->isLoaded()) {
                active_ = s.get();
                break;
            }
        }
    }
}

void SceneManager::FinishUnloads() {
    bool unloaded = false;
    for (size_t i = 0; i < scenes_.size();) {
        Scene& scene = *scenes_[i];
        if (!scene.isUnloading()) {
            ++i;
            continue;
        }
        while (!scene.roots_.empty()) {
            engine_.DestroyImmediate(*scene.roots_.back());
        }
        if (active_ == &scene) {
            active_ = nullptr;
        }
        scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
        unloaded = true;
    }
    if (!active_ && !scenes_.empty()) {
        active_ = scenes_.front().get();
    }
    if (unloaded) {
        ReturnFreedMemory();
    }
}

void SceneManager::DestroyAll() {
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Scene& scene = **it;
        while (!scene.roots_.empty()) {
            engine_.DestroyImmediate(*scene.roots_.back());
        }
    }
    // Scenes are freed only after the objects of all of them are gone, so data attached to any
    // scene outlives every object.
    scenes_.clear();
    active_ = nullptr;
}

void SceneManager::KeepAcrossLoads(GameObject& object) {
    if (!scenes_.empty()) {
        scenes_.front()->Adopt(object);
    }
}

Scene* SceneManager::Find(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->isLoaded() && s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::WithHandle(int handle) const {
    for (const auto& s : scenes_) {
        if (s->handle() == handle) {
            return s.get();
        }
    }
    return nullptr;
}

// The vector is a copy, but its pointers are not owning and dangle once FinishUnloads or
// DestroyAll frees the scene.
std::vector<Scene*> SceneManager::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        out.push_back(s.get());
    }
    return out;
}

}  // namespace rg
