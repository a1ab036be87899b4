/*
 * Builds the coin balance and then the weapons, both over the one save store.
 */
#include "game/data/PlayerDataManager.h"

namespace rg::game {

void PlayerDataManager::Init() {
    playerData = std::make_unique<PlayerData>();
    playerData->Init(store_);
    playerGunData = std::make_unique<PlayerGunData>();
    playerGunData->Init(contentRoot_, store_);
}

}  // namespace rg::game
