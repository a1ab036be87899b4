#pragma once
#include <memory>

#include "engine/core/Observable.h"
#include "engine/core/Subscription.h"
#include "game/data/SaveStore.h"

namespace rg::game {

/// The player's coin balance, saved on every change.
class PlayerData {
  public:
    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;
    ~PlayerData();

    /// Declared for the saved state; the battle controller keeps the current level instead.
    int currentLevel = 0;
    /// The coin balance. Subscribers get the current value at once and every change after it.
    Observable<int> Coin{0};

    /// Load the balance from "coin_count" (0 when absent or not an integer, with a warning for
    /// the latter) and save every later value there. The loaded value is written back at once,
    /// except when the stored one was broken: that is left alone until the balance changes.
    void Init(std::shared_ptr<ISaveStore> store);

  private:
    Subscription writer_;
};

}  // namespace rg::game
