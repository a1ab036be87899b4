#pragma once
#include <filesystem>
#include <memory>

#include "game/core/ContentFiles.h"
#include "game/core/Singleton.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerGunData.h"
#include "game/data/SaveStore.h"

namespace rg::game {

/// The player's lasting state for the whole run: coins and weapons, and the save store every
/// saved key goes through.
class PlayerDataManager : public WF::Singleton<PlayerDataManager> {
  public:
    std::unique_ptr<PlayerData> playerData;
    std::unique_ptr<PlayerGunData> playerGunData;

    /// Create and load the coin balance, then the weapons. Called once at start-up.
    void Init();

    /// Return the save store (one that keeps values for this run until another is set).
    ISaveStore& store() { return *store_; }
    /// Use `store` for every saved key from now on (before Init).
    void SetStore(std::shared_ptr<ISaveStore> store) { store_ = std::move(store); }
    /// Read resources from `root` (before Init).
    void SetContentRoot(std::filesystem::path root) { contentRoot_ = std::move(root); }

  private:
    std::shared_ptr<ISaveStore> store_ = std::make_shared<MemorySaveStore>();
    std::filesystem::path contentRoot_ = DefaultContentRoot();
};

}  // namespace rg::game
