#include "game/core/ContentFiles.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"

namespace rg::game {

std::filesystem::path DefaultContentRoot() {
    return Resources::DefaultRoot();
}

JsonDocument LoadJsonResource(const std::string& path, const std::filesystem::path& root) {
    // The engine's resource service when it serves this root (it caches), else a private one;
    // either way the path guard and the error messages are the engine's.
    if (Engine* engine = Engine::TryCurrent()) {
        if (Resources* resources = engine->GetSystem<Resources>();
            resources && resources->root() == root) {
            return resources->LoadJson(path);
        }
    }
    Resources resources(root);
    return resources.LoadJson(path);
}

}  // namespace rg::game
