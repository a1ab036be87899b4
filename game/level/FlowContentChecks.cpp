// Content checks of the game flow's own files, run by the level checker on the whole folder.
#include <string>

#include "engine/content/ContentChecker.h"
#include "game/data/GunData.h"
#include "game/level/GameData.h"

namespace rg::game {
namespace {

void CheckFlowResource(const CheckedResource& resource, std::vector<ContentError>& problems) {
    try {
        const std::string levels = "LevelData/";
        if (resource.path.rfind(levels, 0) == 0) {
            const std::string name = resource.path.substr(levels.size());
            if (name.empty() || name.size() > 9 ||
                name.find_first_not_of("0123456789") != std::string::npos) {
                problems.emplace_back(resource.path, SourcePos{}, "",
                                      "a level record is named by its level id");
                return;
            }
            GameData::LevelData::FromDocument(resource.doc, std::stoi(name));
        } else if (resource.path == GunData::kResourcePath) {
            GunData::FromDocument(resource.doc);
        }
    } catch (const ContentError& e) {
        problems.push_back(e);
    }
}

RG_REGISTER_CONTENT_CHECK("game flow records", CheckFlowResource);

}  // namespace
}  // namespace rg::game
