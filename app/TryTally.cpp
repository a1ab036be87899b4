/*
 * Polls the game after each frame, keeps the running figures of one try and turns them into a
 * single result line. Update drives it: the battle display opening starts a try with cleared
 * figures, Watch then gathers kills, spent hazards and weapon time on each frame of the try, and
 * Settled holds the line back until the result window is done. Watched enemies and armed hazards
 * wait in two lists of references, and an entry leaves its list as it is counted, so it counts
 * once.
 */
#include "app/TryTally.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/GameView.h"
#include "app/HazardView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ai/AIBase.h"
#include "game/ai/VehicleBase.h"
#include "game/battle/BattleController.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/ui/LoseUI.h"
#include "game/ui/UIController.h"
#include "game/ui/WinUI.h"
#include "game/weapons/GunBase.h"
#include "game/world/ExplosionGoods.h"
#include "game/world/JiGuan.h"
#include "game/world/TrapFistTrigger.h"
#include "game/world/ZhaYaoTong.h"

namespace rg::app {
namespace {

using game::UI::WinName;

// Enemies and hazards are looked for this often (frames): a look walks the registry and every
// vehicle, or every object of the scenes. Enemies live far longer than that; hazards stand in the
// level from its start. Deaths among those seen are looked for every frame.
constexpr uint64_t kEnemyScanFrames = 10;
constexpr uint64_t kHazardScanFrames = 15;

template <typename T>
T* Window(WinName name) {
    return dynamic_cast<T*>(game::UI::UIController::Instance().TryGetUI(name));
}

template <typename T>
void AddArmed(Engine& engine, std::vector<ObjectRef>& armed) {
    for (T* hazard : engine.FindAll<T>()) {
        GameObject& object = hazard->gameObject();
        if (!view::HazardSpent(object) &&
            std::none_of(armed.begin(), armed.end(),
                         [&](const ObjectRef& ref) { return ref.get() == &object; })) {
            armed.emplace_back(&object);
        }
    }
}

}  // namespace

std::optional<std::string> TryTally::Update(const Time& time) {
    const auto window = view::CurrentWindow();
    if (window == WinName::PlayUI && !inTry_) {
        Begin(time);
    }
    if (!inTry_) {
        return std::nullopt;
    }
    // Runs on the try's first frame too, right after Begin, where the frame offset is 0 and both
    // looks are due.
    Watch(time);
    if (window != WinName::WinUI && window != WinName::LoseUI) {
        // Any other window in between makes the settling wait start again from zero.
        resultSince_.reset();
        return std::nullopt;
    }
    const bool won = window == WinName::WinUI;
    if (!Settled(won, time)) {
        return std::nullopt;
    }
    inTry_ = false;
    // Hazards are looked at every 15 frames, so this picks up those spent in the up to 14 frames
    // since the last look.
    CountSpentHazards();
    return Line(won ? "won" : "lost", time);
}

void TryTally::Begin(const Time& time) {
    inTry_ = true;
    tryStartFrame_ = time.frameCount;
    tryLevel_ = game::Battle::BattleController::Instance().currentLevel.id;
    startTime_ = time.time;
    resultSince_.reset();
    kills_ = 0;
    hazards_ = 0;
    watched_.clear();
    armedHazards_.clear();
    inHand_ = {};
}

void TryTally::Watch(const Time& time) {
    const uint64_t frame = time.frameCount - tryStartFrame_;
    if (frame % kEnemyScanFrames == 0) {
        for (game::AIBase* unit : view::LiveEnemies()) {
            // A unit is seen by many looks while it lives; a second entry would count its death
            // twice.
            if (std::none_of(watched_.begin(), watched_.end(),
                             [&](const Ref<game::AIBase>& w) { return w.get() == unit; })) {
                watched_.emplace_back(unit);
            }
        }
    }
    // Dead units leave the list whether or not they count, and a reference that no longer resolves
    // is dropped without a kill.
    std::erase_if(watched_, [this](const Ref<game::AIBase>& ref) {
        const game::AIBase* unit = ref.get();
        if (unit && unit->isDie() && !dynamic_cast<const game::VehicleBase*>(unit)) {
            ++kills_;  // as the kill tips count: people, not their vehicles
        }
        return !unit || unit->isDie();
    });
    // Counting comes before adding: spent hazards leave the list first, and AddArmed then skips
    // them because it takes only hazards that are still armed.
    if (frame % kHazardScanFrames == 0) {
        CountSpentHazards();
        AddArmed<game::ExplosionGoods>(engine_, armedHazards_);
        AddArmed<game::ZhaYaoTong>(engine_, armedHazards_);
        AddArmed<game::TrapFistTrigger>(engine_, armedHazards_);
        AddArmed<game::JiGuan>(engine_, armedHazards_);
    }
    // Time under a result window is left out, so the shares cover the fight alone.
    if (view::CurrentWindow() == WinName::PlayUI) {
        const game::Player* player = game::Player::Instance();
        const game::PlayerFire* fire = player ? player->playerFire.get() : nullptr;
        if (fire && fire->currentGun) {
            inHand_[static_cast<size_t>(fire->currentGun->Type())] += time.deltaTime;
        }
    }
}

void TryTally::CountSpentHazards() {
    std::erase_if(armedHazards_, [this](const ObjectRef& ref) {
        const GameObject* object = ref.get();
        if (object && view::HazardSpent(*object)) {
            ++hazards_;
            return true;
        }
        // A hazard whose object is gone before it was seen spent is dropped uncounted.
        return !object;
    });
}

bool TryTally::Settled(bool won, const Time& time) {
    if (!resultSince_) {
        resultSince_ = time.time;
    }
    // A window first seen at 42.0 s can give its line at 43.0 s at the earliest, and later if its
    // button is not clickable yet.
    if (time.time - *resultSince_ < kResultSettle) {
        return false;
    }
    if (!won) {
        const auto* lose = Window<game::UI::LoseUI>(WinName::LoseUI);
        return lose && view::Clickable(lose->restartButton.get());
    }
    // The window counts up, and the reward box flies and pays out (its camera is up meanwhile).
    const auto* win = Window<game::UI::WinUI>(WinName::WinUI);
    const bool boxPaying = game::Battle::BattleController::Instance().cloneCamera.get();
    return win && view::Clickable(win->nextButton.get()) && !boxPaying;
}

std::string TryTally::Line(const char* outcome, const Time& time) const {
    const game::Player* player = game::Player::Instance();
    // Without a player the damage reads 0; the clamp keeps it within 0 to MaxHp whatever hp holds.
    const int hurt =
        player ? std::clamp(game::Player::MaxHp - player->hp, 0, game::Player::MaxHp) : 0;
    const auto& data = game::PlayerDataManager::Instance().playerData;
    const int coins = data ? data->Coin.value() : 0;
    // The tiny floor avoids dividing zero by zero when no gun was held, giving 0/0/0. Times of 12,
    // 6 and 2 s give 60/30/10; each share is rounded alone, so three equal times give 33/33/33,
    // not a sum of 100.
    const double total = std::max(1e-9, inHand_[0] + inHand_[1] + inHand_[2]);
    const auto share = [&](game::WeaponType type) {
        return static_cast<int>(std::lround(100 * inHand_[static_cast<size_t>(type)] / total));
    };
    return fmt::format("level {} {} {:.2f} s kills {} coins {} hazards {} hurt {} weapons {}/{}/{}",
                       tryLevel_, outcome, time.time - startTime_, kills_, coins, hazards_, hurt,
                       share(game::WeaponType::BuQiang), share(game::WeaponType::JiaTeLin),
                       share(game::WeaponType::RPG));
}

}  // namespace rg::app
