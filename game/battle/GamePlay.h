#pragma once
// The game host of the start scene: starts the game before its first frame, raises the shared
// per-frame event, and hosts every stepped routine of the game flow (it outlives every level).
#include <map>
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Multicast.h"
#include "game/core/MonoSingleton.h"
#include "game/data/GunItemData.h"

namespace rg::game {

class ISaveStore;

class GamePlay : public WF::MonoSingleton<GamePlay> {
    RG_COMPONENT(GamePlay)
  public:
    static constexpr const char* kObjectName = "GamePlay";
    /// Coins the debug key A gives.
    static constexpr int kDebugCoinGift = 10000;

    /// The shared per-frame event; the shown guns subscribe to it.
    Multicast<> OnGameUpdate;
    /// Kept for the data model; the weapon data lives with the player data.
    std::map<WeaponType, GunItemData> gunDataDic;
    /// The level to enter at start-up instead of the saved progress (the command line's choice);
    /// the saved progress is left as it is.
    std::optional<int> startLevel;

    /// Return the level to start with: the saved "LevelProgress" when it is a level id, else the
    /// first level (a stored value that is no level id is warned about and left alone).
    static int ReadLevelProgress(const ISaveStore& store);
    /// Bind `engine`'s GameUpdateLink to the host's OnGameUpdate (the host is made on first use).
    static void LinkGameUpdate(Engine& engine);

  protected:
    /// Start-up: scene styles, player data, then the saved level is entered.
    void OnFirstFrame() override;
    /// Raise OnGameUpdate, then give coins for the debug key.
    void OnFrame() override;
};

}  // namespace rg::game
