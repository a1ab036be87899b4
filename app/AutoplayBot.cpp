#include "app/AutoplayBot.h"

#include <fmt/format.h>
#include <algorithm>
#include <ostream>

#include "app/GameView.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/ai/AIBase.h"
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

// A unit's distance from the eye, shortened for those that run at the player to blow up and
// lengthened for the heavy ones that soak up many shots.
float ThreatDistance(const game::AIBase& unit, const Vec3& eye) {
    const float distance = glm::length(view::AimPointOf(unit) - eye);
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
        // Name what was still standing, so the level can be mended.
        for (const game::AIBase* unit : view::LiveEnemies()) {
            const Vec3 at = unit->transform().position();
            out_ << fmt::format("  left: {} at ({:.1f}, {:.1f}, {:.1f})\n", unit->typeName(), at.x,
                                at.y, at.z);
        }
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
        if (unit && unit->isDie()) {
            ++kills_;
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
    finger_.Move(view::DragTowards(view::AimPointOf(*target), kMaxDragStep));
}

void AutoplayBot::Report(bool won, const Time& time) {
    const int id = game::Battle::BattleController::Instance().currentLevel.id;
    out_ << fmt::format("level {} {} {:.2f} s kills {} coins {}\n", id, won ? "won" : "lost",
                        time.time - levelStart_, kills_, Coins());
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
