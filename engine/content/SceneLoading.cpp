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
    // A level's scene file parsed, with the source position of every value, takes a few
    // megabytes, many times its text. So only the text of the last few stays cached (a retry
    // reads nothing from the disk and a long session does not grow), and the parse goes as soon
    // as the objects are built, before their creation hooks build the level's navigation mesh
    // beside it. The texts to go are forgotten before the next is read.
    auto recent = std::make_shared<std::deque<std::string>>();
    engine.scenes().SetLoader([&resources, folder = std::move(folder), recent](Scene& scene) {
        const std::string path = SceneResourcePath(folder, scene.name());
        std::erase(*recent, path);
        while (!recent->empty() && recent->size() + 1 > kCachedScenes) {
            resources.Forget(recent->back());
            recent->pop_back();
        }
        recent->push_front(path);
        resources.LoadText(path);
        std::shared_ptr<const SceneFile> file = resources.LoadScene(path);
        resources.ForgetParsed(path);
        scene.SetData(std::make_unique<SceneSettings>(file->settings()));
        InstantiateScene(std::move(file));
    });
}

}  // namespace rg
