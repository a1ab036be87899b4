#include "game/data/PlayerData.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/content/JsonNumbers.h"
#include "engine/core/Log.h"
#include "game/contracts/SaveKeys.h"

namespace rg::game {

PlayerData::~PlayerData() {
    writer_.Dispose();
}

int PlayerData::ClampCoins(long long balance) {
    return static_cast<int>(std::clamp<long long>(balance, 0, kMaxCoins));
}

void PlayerData::AddCoins(long long delta) {
    // Both terms are within int, so the sum cannot overflow a long long.
    Coin.Set(ClampCoins(static_cast<long long>(Coin.value()) +
                        std::clamp<long long>(delta, INT_MIN, INT_MAX)));
}

void PlayerData::Init(std::shared_ptr<ISaveStore> store) {
    writer_.Dispose();
    bool broken = false;
    int coins = 0;
    if (auto saved = store->Load(SaveKeys::kCoinCount)) {
        if (const std::optional<int> value = IntegerIn<int>(*saved)) {
            coins = ClampCoins(*value);
            if (coins != *value) {
                log::Warn("saved \"{}\" {} is outside 0..{}; starting with {} coins",
                          SaveKeys::kCoinCount, *value, kMaxCoins, coins);
            }
        } else {
            broken = true;
            log::Warn("saved \"{}\" is not a whole number ({}); starting with 0 coins",
                      SaveKeys::kCoinCount, saved->dump());
        }
    }
    Coin.Set(coins);
    // The subscription delivers the loaded value at once; a broken stored value is kept until
    // the balance really changes. (Observers are called through copies, so the flag is shared.)
    auto skipNext = std::make_shared<bool>(broken);
    writer_ = Coin.Subscribe([store, skipNext](const int& value) {
        if (std::exchange(*skipNext, false)) {
            return;
        }
        store->Save(SaveKeys::kCoinCount, value);
    });
}

}  // namespace rg::game
