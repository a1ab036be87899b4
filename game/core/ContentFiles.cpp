#include "game/core/ContentFiles.h"

#include <fstream>
#include <sstream>

#include "engine/content/ResourcePath.h"

namespace rg::game {

std::filesystem::path DefaultContentRoot() {
    return RG_DEFAULT_CONTENT_DIR;
}

JsonDocument LoadJsonResource(const std::string& path, const std::filesystem::path& root) {
    if (const std::string problem = CheckResourcePath(path); !problem.empty()) {
        throw ContentError(path, {}, "", problem);
    }
    const std::filesystem::path file = root / (path + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(path, {}, "", "missing resource (no file " + file.string() + ")");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Errors carry the resource path, which is what a designer searches the content folder for.
    return JsonDocument::Parse(text.str(), path);
}

}  // namespace rg::game
