#include "engine/content/SceneLoading.h"

#include <deque>
#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"

namespace rg {

std::string SceneResourcePath(const std::string& folder, const std::string& sceneName) {
    return folder.empty() ? sceneName : folder + "/" + sceneName;
}

void InstallSceneLoader(Engine& engine, Resources& resources, std::string folder) {
    // Scene files are large (a level's, with the source position of every value, takes a few
    // megabytes in memory) and a campaign reads dozens of them: only the last few stay cached, so
    // a retry reads nothing and a long session does not grow. The ones to go are forgotten
    // before the next is read, so two never sit in memory at once for nothing.
    auto recent = std::make_shared<std::deque<std::string>>();
    engine.scenes().SetLoader([&resources, folder = std::move(folder), recent](Scene& scene) {
        const std::string path = SceneResourcePath(folder, scene.name());
        std::erase(*recent, path);
        while (!recent->empty() && recent->size() + 1 > kCachedScenes) {
            resources.Forget(recent->back());
            recent->pop_back();
        }
        recent->push_front(path);
        std::shared_ptr<const SceneFile> file = resources.LoadScene(path);
        scene.SetData(std::make_unique<SceneSettings>(file->settings()));
        InstantiateScene(*file);
    });
}

}  // namespace rg
