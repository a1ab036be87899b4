#include "game/data/PlayerData.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/data/SaveKeys.h"

namespace rg::game {

PlayerData::~PlayerData() {
    writer_.Dispose();
}

void PlayerData::Init(std::shared_ptr<ISaveStore> store) {
    writer_.Dispose();
    bool broken = false;
    int coins = 0;
    if (auto saved = store->Load(SaveKeys::kCoinCount)) {
        if (saved->is_number_integer()) {
            coins = saved->get<int>();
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
