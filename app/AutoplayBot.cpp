#include "app/AutoplayBot.h"

#include <fmt/format.h>
#include <algorithm>
#include <ostream>

#include "app/GameView.h"
#include "app/HazardView.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/ai/AIBase.h"
#include "game/ai/AISniper.h"
#include "game/ai/CarBase.h"
#include "game/ai/MotoBike.h"
#include "game/battle/BattleController.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIController.h"
#include "game/ui/WeaponUpgradeItem.h"
#include "game/ui/WinUI.h"
#include "game/weapons/GunBase.h"

namespace rg::app {
namespace {

using game::UI::UIController;
using game::UI::WinName;

// Frames between two taps, so every button sees its own press and release.
constexpr int kTapGap = 6;
// Drag per frame at most, in pixels: quick, yet a watcher can follow the turn.
constexpr float kMaxDragStep = 40;
// Game seconds on one target before the bot tries another (it may stand behind cover).
constexpr double kTargetPatience = 6;
// Game seconds the bot stays on a result window before it reads it and moves on.
constexpr double kResultSettle = 1;
// Another target must be this much closer (in threat distance) to take over.
constexpr float kSwitchShare = 0.6f;
// The finger goes back to the hold point once it has drifted this far, in pixels.
constexpr float kMaxDrift = 250;
// Game seconds on one hazard before the bot gives up on it (the rifle never rested on it).
constexpr double kHazardPatience = 3;
// Enemies an explosive must take out, and a fist trap must have in its line, to be worth it.
constexpr int kWorthyCatch = 2;
// Game seconds the rifle takes to fire once the view is on a hazard (its hold and rest, and the
// turn): the bot sizes a hazard up for where the enemies will be by then.
constexpr double kHazardLead = 0.8;

// Where to aim at `unit`: a vehicle's body, anyone else's shoulders.
Vec3 AimPoint(const game::AIBase& unit) {
    if (dynamic_cast<const game::VehicleBase*>(&unit)) {
        if (const Transform* body = unit.transform().Find("Body")) {
            return body->position();
        }
    }
    return view::AimPointOf(unit);
}

Input& InputOf(Engine& engine) {
    Input* input = engine.GetSystem<Input>();
    if (!input) {
        throw std::logic_error("the autoplay bot needs the input system");
    }
    return *input;
}

template <typename T>
T* Window(WinName name) {
    return dynamic_cast<T*>(UIController::Instance().TryGetUI(name));
}

int Coins() {
    const auto& data = game::PlayerDataManager::Instance().playerData;
    return data ? data->Coin.value() : 0;
}

// How much more (below 1) or less (above 1) a vehicle or its rider is worth a shot than a soldier
// on foot: a car or balloon with a crowd aboard takes them all with it, a motorbike's driver takes
// the bike and its sniper, while a car's riders hide behind its pillars and the bike itself soaks
// up more shots than its driver.
float VehicleShare(const game::AIBase& unit) {
    if (const auto* vehicle = dynamic_cast<const game::VehicleBase*>(&unit)) {
        if (dynamic_cast<const game::MotoBike*>(vehicle)) {
            return 2.0f;
        }
        return vehicle->passengerList.size() >= 2 ? 0.5f : 1.5f;
    }
    const game::VehicleBase* ride = unit.vehicle.get();
    if (!ride) {
        return 1.0f;
    }
    if (const auto* bike = dynamic_cast<const game::MotoBike*>(ride)) {
        return bike->ai.get() == &unit ? 0.4f : 1.0f;
    }
    return dynamic_cast<const game::CarBase*>(ride) ? 1.5f : 1.0f;
}

// Whether `unit` is a sniper drawing its aim line at someone: a player sees the line, and its
// shot, three seconds on, is deadly.
bool SniperAiming(const game::AIBase& unit) {
    const auto* sniper = dynamic_cast<const game::AISniper*>(&unit);
    const GameObject* muzzle = sniper ? sniper->QiangKou.get() : nullptr;
    return muzzle && muzzle->activeInHierarchy();
}

// A unit's distance from the eye, shortened for those that run at the player to blow up and for
// snipers taking aim, and lengthened for the heavy ones that soak up many shots.
float ThreatDistance(const game::AIBase& unit, const Vec3& eye) {
    const float distance = glm::length(AimPoint(unit) - eye) * VehicleShare(unit);
    if (SniperAiming(unit)) {
        return distance * 0.2f;
    }
    const std::string type = unit.typeName();
    if (type == "AIRushMan") {
        return distance * 0.3f;
    }
    if (type == "Enemy_Big") {
        return distance * 1.5f;
    }
    return distance;
}

bool Contains(const std::vector<Ref<game::AIBase>>& refs, const game::AIBase* unit) {
    return std::any_of(refs.begin(), refs.end(), [unit](const auto& r) { return r.get() == unit; });
}

// Whether setting off `shot` is worth it now, with `enemiesLeft` live enemies and the player at
// `playerHp` hit points.
bool WorthIt(const view::HazardShot& shot, size_t enemiesLeft, int playerHp) {
    switch (shot.kind) {
        case view::HazardShot::Kind::Explosive:
            return shot.enemies >= kWorthyCatch && playerHp > 2 * shot.playerLoss;
        case view::HazardShot::Kind::FistTrap:
            return shot.enemies >= kWorthyCatch ||
                   (shot.enemies > 0 && static_cast<size_t>(shot.enemies) == enemiesLeft);
        case view::HazardShot::Kind::Mechanism:
            return shot.enemies > 0;
    }
    return false;
}

}  // namespace

AutoplayBot::AutoplayBot(Engine& engine, int levels, std::ostream& out)
    : engine_(engine), finger_(InputOf(engine)), levels_(levels), out_(out) {}

void AutoplayBot::BeginFrame(const Time& time) {
    if (finished()) {
        return;
    }
    finger_.Step();
    if (cooldown_ > 0) {
        --cooldown_;
    }
    CountKills();
    if (inLevel_ && time.time - levelStart_ > kLevelTimeout) {
        out_ << fmt::format("level {} timed out after {:.0f} s\n",
                            game::Battle::BattleController::Instance().currentLevel.id,
                            kLevelTimeout);
        exitCode_ = 1;
        return;
    }
    const auto window = view::CurrentWindow();
    if (!window) {
        return;
    }
    switch (*window) {
        case WinName::MainUI:
            reported_ = false;
            resultSince_.reset();
            OnMainMenu();
            if (inLevel_) {
                levelStart_ = time.time;
            }
            break;
        case WinName::PlayUI:
            Fight(time);
            break;
        case WinName::WinUI:
            OnWin(time);
            break;
        case WinName::LoseUI:
            OnLose(time);
            break;
    }
}

bool AutoplayBot::TapIfClickable(const Button* button) {
    if (cooldown_ > 0 || finger_.tapping() || !view::Clickable(button)) {
        return false;
    }
    finger_.Tap(*view::ButtonCentre(button));
    cooldown_ = kTapGap;
    return true;
}

void AutoplayBot::OnMainMenu() {
    finger_.Release();
    auto* menu = Window<game::UI::MainUI>(WinName::MainUI);
    if (!menu || cooldown_ > 0) {
        return;
    }
    // The bot fights with the rifle, so the coins go to the rifle's upgrades; then start.
    if (const auto* rifle = menu->weaponUpgradeItem1.get();
        rifle && TapIfClickable(rifle->button.get())) {
        return;
    }
    if (TapIfClickable(menu->startButton.get())) {
        inLevel_ = true;
        kills_ = 0;
        watched_.clear();
        skipped_.clear();
        skippedHazards_.clear();
        hazardsSetOff_ = 0;
    }
}

void AutoplayBot::CountKills() {
    for (game::AIBase* unit : view::LiveEnemies()) {
        if (!Contains(watched_, unit)) {
            watched_.emplace_back(unit);
        }
    }
    std::erase_if(watched_, [this](const Ref<game::AIBase>& ref) {
        const game::AIBase* unit = ref.get();
        if (unit && unit->isDie() && !dynamic_cast<const game::VehicleBase*>(unit)) {
            ++kills_;  // as the kill tips count: people, not their vehicles
        }
        return !unit || unit->isDie();
    });
}

game::AIBase* AutoplayBot::PickTarget(const Time& time) {
    game::AIBase* current = target_.get();
    if (current && (current->isDie() || time.time - targetSince_ > kTargetPatience)) {
        if (!current->isDie()) {
            skipped_.emplace_back(current);
        }
        current = nullptr;
    }
    const Camera* camera = Camera::Main();
    if (!camera) {
        return nullptr;
    }
    const Vec3 eye = camera->transform().position();
    game::AIBase* best = nullptr;
    float bestScore = 0;
    float currentScore = 0;
    for (game::AIBase* unit : view::LiveEnemies()) {
        if (Contains(skipped_, unit)) {
            continue;
        }
        const float score = ThreatDistance(*unit, eye);
        if (unit == current) {
            currentScore = score;
        }
        if (!best || score < bestScore) {
            best = unit;
            bestScore = score;
        }
    }
    // Stay on the current target unless another is clearly more urgent: every switch costs the
    // rifle its settling time.
    if (current && !Contains(skipped_, current) && bestScore > kSwitchShare * currentScore) {
        return current;
    }
    if (!best) {
        skipped_.clear();  // every enemy was tried: start the round again
        best = view::NearestEnemy(eye);
    }
    if (best != current) {
        target_ = Ref<game::AIBase>(best);
        targetSince_ = time.time;
    }
    return best;
}

std::optional<Vec3> AutoplayBot::PickHazard(const Time& time) {
    if (const GameObject* aimed = hazard_.get(); aimed && view::HazardSpent(*aimed)) {
        ++hazardsSetOff_;
        hazard_ = ObjectRef();
    }
    const Camera* camera = Camera::Main();
    const game::Player* player = game::Player::Instance();
    if (!camera || !player) {
        return std::nullopt;
    }
    const size_t enemiesLeft = view::LiveEnemies().size();
    const view::HazardShot* best = nullptr;
    // Where each enemy will be once the rifle fires, from how it moved since the last frame.
    const double dt = time.time - lastSeenAt_;
    std::vector<std::pair<Ref<game::AIBase>, Vec3>> seen;
    for (game::AIBase* unit : view::LiveEnemies()) {
        seen.emplace_back(unit, unit->transform().position());
    }
    const auto ahead = [this, dt](const game::AIBase& unit) {
        const Vec3 now = unit.transform().position();
        for (const auto& [ref, before] : lastSeen_) {
            if (ref.get() == &unit && dt > 0) {
                return now + (now - before) * static_cast<float>(kHazardLead / dt);
            }
        }
        return now;
    };
    const std::vector<view::HazardShot> shots =
        view::HazardShots(camera->transform().position(), ahead);
    lastSeen_ = std::move(seen);
    lastSeenAt_ = time.time;
    for (const view::HazardShot& shot : shots) {
        const ObjectRef ref(&shot.hazard->gameObject());
        const bool skipped = std::any_of(skippedHazards_.begin(), skippedHazards_.end(),
                                         [&ref](const ObjectRef& r) { return r == ref; });
        if (!skipped && WorthIt(shot, enemiesLeft, player->hp) &&
            (!best || shot.enemies > best->enemies)) {
            best = &shot;
        }
    }
    if (!best) {
        hazard_ = ObjectRef();
        return std::nullopt;
    }
    const ObjectRef ref(&best->hazard->gameObject());
    if (!(hazard_ == ref)) {
        hazard_ = ref;
        hazardSince_ = time.time;
    } else if (time.time - hazardSince_ > kHazardPatience) {
        skippedHazards_.push_back(ref);  // something keeps the rifle off it
        hazard_ = ObjectRef();
        return std::nullopt;
    }
    return best->aimPoint;
}

void AutoplayBot::Fight(const Time& time) {
    const game::Player* player = game::Player::Instance();
    const game::PlayerFire* fire = player ? player->playerFire.get() : nullptr;
    auto* hud = Window<game::UI::PlayUI>(WinName::PlayUI);
    game::AIBase* target = fire && !fire->limitFire() ? PickTarget(time) : nullptr;
    if (!target || !hud) {
        finger_.Release();
        return;
    }
    // Keep the rifle in hand: it aims and fires by itself while the hold rests on a target.
    const game::GunBase* gun = fire->currentGun;
    if (gun && gun->Type() != game::WeaponType::BuQiang) {
        for (const auto* item : {&hud->weaponA, &hud->weaponB, &hud->weaponC}) {
            if (item->type == game::WeaponType::BuQiang) {
                finger_.Release();
                TapIfClickable(item->select.get());
                return;
            }
        }
    }
    const Screen* screen = engine_.GetSystem<Screen>();
    const Vec2 holdPoint =
        screen ? Vec2(screen->width() * 0.5f, screen->height() * 0.45f) : Vec2(540, 860);
    if (!finger_.down() || glm::length(finger_.position() - holdPoint) > kMaxDrift) {
        if (!finger_.tapping() && cooldown_ == 0) {
            finger_.Press(holdPoint);
        }
        return;
    }
    const std::optional<Vec3> hazard = PickHazard(time);
    finger_.Move(view::DragTowards(hazard ? *hazard : AimPoint(*target), kMaxDragStep));
}

void AutoplayBot::Report(bool won, const Time& time) {
    const int id = game::Battle::BattleController::Instance().currentLevel.id;
    out_ << fmt::format("level {} {} {:.2f} s kills {} coins {} hazards {}\n", id,
                        won ? "won" : "lost", time.time - levelStart_, kills_, Coins(),
                        hazardsSetOff_);
    out_.flush();
    reported_ = true;
    inLevel_ = false;
}

void AutoplayBot::OnWin(const Time& time) {
    finger_.Release();
    auto* win = Window<game::UI::WinUI>(WinName::WinUI);
    if (!resultSince_) {
        resultSince_ = time.time;
    }
    // The window counts up, and the reward box flies and pays out (its camera is up meanwhile)
    // for a while after the win: the line is written, and next pressed, once all has landed.
    const bool boxPaying = game::Battle::BattleController::Instance().cloneCamera.get();
    if (!win || !view::Clickable(win->nextButton.get()) || boxPaying ||
        time.time - *resultSince_ < kResultSettle) {
        return;
    }
    if (!reported_) {
        Report(true, time);
        lossesInARow_ = 0;
        ++won_;
        if (levels_ > 0 && won_ >= levels_) {
            exitCode_ = 0;
            return;
        }
    }
    TapIfClickable(win->nextButton.get());
}

void AutoplayBot::OnLose(const Time& time) {
    finger_.Release();
    auto* lose = Window<game::UI::LoseUI>(WinName::LoseUI);
    if (!resultSince_) {
        resultSince_ = time.time;
    }
    if (!lose || !view::Clickable(lose->restartButton.get()) ||
        time.time - *resultSince_ < kResultSettle) {
        return;
    }
    if (!reported_) {
        Report(false, time);
        if (++lossesInARow_ >= kMaxLosses) {
            exitCode_ = 1;
            return;
        }
    }
    TapIfClickable(lose->restartButton.get());
}

}  // namespace rg::app
