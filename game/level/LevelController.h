#pragma once
#include <filesystem>

#include "game/contracts/GameData.h"
#include "game/core/ContentFiles.h"
#include "game/core/Singleton.h"

namespace rg::game {

/// Loads level records and enters levels.
class LevelController : public WF::Singleton<LevelController> {
  public:
    /// Load and parse the record "LevelData/<id>". A missing or broken record throws a
    /// ContentError naming the resource and position.
    GameData::LevelData GetLevel(int id) const;
    /// Parse the record of `id`, prepare the battle controller and start entering the level.
    void EnterLevel(int id);

    /// Read records from `root` instead of the configured content folder.
    void SetContentRoot(std::filesystem::path root) { contentRoot_ = std::move(root); }

  private:
    std::filesystem::path contentRoot_ = DefaultContentRoot();
};

}  // namespace rg::game
