#pragma once
// The friendly pig. When it is shot dead, when its node is won or when the level ends it turns
// into a coin: a coin effect appears where it stood, the pig vanishes at once, and 0.8 s later a
// coin flies from the effect to the coin counter on screen, paying 5 coins if that counter is
// the battle HUD's.
#include "engine/content/ResourcePath.h"
#include "game/ai/AIBase.h"

namespace rg::game {

class AIPig : public AIBase {
    RG_COMPONENT(AIPig)
  public:
    /// Resource path of the coin effect shown in the world.
    static constexpr const char* kCoinEffectPath = "GetCoin";
    /// Coins one pig pays.
    static constexpr int kCoinValue = 5;
    /// Seconds of game time from the effect to the coin's flight.
    static constexpr double kFlyDelay = 0.8;
    /// Seconds of game time the coin flies.
    static constexpr double kFlySeconds = 0.5;

    /// Set when the pig starts turning into a coin.
    bool isToCoin = false;
    /// Template of the coin that flies on screen.
    ResourcePath coinTemplate;

    /// Dies without a kill tip or removal timer: it turns into a coin at once.
    void OnDie(HurtType hurtType) override;
    /// Show the coin effect, leave the registry and vanish; the coin flies 0.8 s later.
    void ChangeToCoin();
    /// Fly a coin made from `coinTemplate` from the effect `getCoin` to a coin counter.
    static void FlyCoin(GameObject& getCoin, const ResourcePath& coinTemplate);
};

}  // namespace rg::game
