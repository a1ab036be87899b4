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
    /// The most coins a balance holds; adding more keeps it there.
    static constexpr int kMaxCoins = 999'999'999;

    /// The coin balance. Subscribers get the current value at once and every change after it.
    /// Always within 0..kMaxCoins when changed through AddCoins.
    Observable<int> Coin{0};

    /// Add `delta` coins (negative spends), holding the balance within 0..kMaxCoins.
    void AddCoins(long long delta);
    /// Return `balance` held within 0..kMaxCoins.
    static int ClampCoins(long long balance);

    /// Load the balance from "coin_count" (a whole number, also written as "1052" or 1052.0; 0
    /// when absent or anything else, with a warning and a copy of the save kept; a balance outside
    /// 0..kMaxCoins is held to it with a warning) and save every later value there. The loaded
    /// value is written back at once, except when the stored one was broken: that is left alone
    /// until the balance changes.
    void Init(std::shared_ptr<ISaveStore> store);

  private:
    Subscription writer_;
};

}  // namespace rg::game
