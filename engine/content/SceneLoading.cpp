/*
 * Installs a loader that fills a scene from the scene file found by folder and scene name.
 */
#include "engine/content/SceneLoading.h"

#include <memory>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"

namespace rg {

std::string SceneResourcePath(const std::string& folder, const std::string& sceneName) {
    return folder.empty() ? sceneName : folder + "/" + sceneName;
}

void InstallSceneLoader(Engine& engine, Resources& resources, std::string folder) {
    engine.scenes().SetLoader([&resources, folder = std::move(folder)](Scene& scene) {
        std::shared_ptr<const SceneFile> file =
            resources.LoadScene(SceneResourcePath(folder, scene.name()));
        // The scene gets its own copy of the settings, attached before any object of the file is
        // instantiated.
        scene.SetData(std::make_unique<SceneSettings>(file->settings()));
        InstantiateScene(*file);
    });
}

}  // namespace rg
