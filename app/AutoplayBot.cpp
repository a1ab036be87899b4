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
#include "game/battle/BattlePlayController.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerWeapon.h"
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
// Game seconds between two weapon changes, so a choice is kept long enough to pay off.
constexpr double kWeaponPatience = 1.2;
// A rocket leaves when the view's centre is this close to its aim point, in degrees.
constexpr float kRocketAimError = 1.2f;
// Game seconds the rocket is held before release (its launcher fires after 0.4 s of hold).
constexpr double kRocketHold = 0.5;
// Metres around the aimed unit that count as its group, and around the defended target that
// count as the crowd pressing it.
constexpr float kGroupRadius = 4;
constexpr float kCrowdRadius = 9;
// Metres from the defended target inside which the bot fires no rocket.
constexpr float kRocketSafeDistance = 10;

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

// A unit's distance from the eye, shortened for those that run at the player to blow up and
// lengthened for the heavy ones that soak up many shots.
bool IsVehicle(const std::string& type) {
    return type == "CarBase" || type == "MotoBike" || type == "Helicopter" || type == "Ballon";
}

bool IsHeavy(const std::string& type) {
    return type == "Enemy_Big" || type == "Enemy_Shell" || type == "AI_Big" || IsVehicle(type);
}

// The sniper shows its aim line while it takes aim: the shot follows soon.
bool SniperAiming(const game::AIBase& unit) {
    const auto* sniper = dynamic_cast<const game::AISniper*>(&unit);
    const GameObject* muzzle = sniper ? sniper->QiangKou.get() : nullptr;
    return muzzle && muzzle->activeInHierarchy();
}

std::optional<Vec3> DefendedTarget() {
    const GameObject* limit = game::Battle::BattlePlayController::Instance().currentLimit.get();
    if (!limit) {
        return std::nullopt;
    }
    return limit->transform().position();
}

// A unit's distance from the eye, shortened for the urgent ones (a sniper taking aim, a rusher
// near the target) and lengthened for the heavy ones that soak up many shots.
float ThreatDistance(const game::AIBase& unit, const Vec3& eye) {
    const float distance = glm::length(AimPoint(unit) - eye) * VehicleShare(unit);
    const std::string type = unit.typeName();
    if (type == "AISniper" && SniperAiming(unit)) {
        return distance * 0.15f;
    }
    if (type == "AIRushMan") {
        const std::optional<Vec3> target = DefendedTarget();
        const bool close = target && glm::length(unit.transform().position() - *target) < 20;
        return distance * (close ? 0.1f : 0.3f);
    }
    if (type == "Helicopter" || type == "Ballon") {
        return distance * 0.3f;  // their snipers fire from the air
    }
    if (type == "Enemy_Big") {
        return distance * 1.5f;
    }
    return distance;
}

int CountNear(const Vec3& at, float radius) {
    int n = 0;
    for (const game::AIBase* unit : view::LiveEnemies()) {
        if (glm::length(unit->transform().position() - at) < radius) {
            ++n;
        }
    }
    return n;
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
    // The coins go to the weapon furthest behind (the rifle first on a tie, as it does most of
    // the work), so all three grow; then start.
    game::UI::WeaponUpgradeItem* cheapest = nullptr;
    int cheapestLevel = 0;
    for (auto* item : {menu->weaponUpgradeItem1.get(), menu->weaponUpgradeItem2.get(),
                       menu->weaponUpgradeItem3.get()}) {
        const auto& guns = game::PlayerDataManager::Instance().playerGunData;
        if (!item || !guns || !guns->gunDataDic.count(item->weaponType)) {
            continue;
        }
        const int level = guns->gunDataDic.at(item->weaponType)->Level() +
                          (item->weaponType == game::WeaponType::BuQiang ? 0 : 1);
        if (!cheapest || level < cheapestLevel) {
            cheapest = item;
            cheapestLevel = level;
        }
    }
    if (cheapest && TapIfClickable(cheapest->button.get())) {
        return;
    }
    if (TapIfClickable(menu->startButton.get())) {
        inLevel_ = true;
        kills_ = 0;
        watched_.clear();
        skipped_.clear();
        stubborn_.clear();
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
            if (!Contains(stubborn_, current)) {
                stubborn_.emplace_back(current);
            }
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

// The weapon a player would take against `target`: the rifle by default and against snipers,
// the rocket against vehicles, heavy units and groups while it has rounds, the Gatling gun while
// a crowd presses the defended target.
game::WeaponType AutoplayBot::ChooseWeapon(const game::AIBase& target) const {
    const game::Player* player = game::Player::Instance();
    const game::PlayerWeapon* weapons = player ? player->playerWeapon.get() : nullptr;
    const auto ready = [weapons](game::WeaponType type) {
        if (!weapons || !weapons->gunDic.count(type)) {
            return false;
        }
        const game::GunBase& gun = *weapons->gunDic.at(type);
        return !gun.isOnReload() && gun.currentBulletCount.value() != 0;
    };
    const std::string type = target.typeName();
    // One the rifle could not finish in its time (half hidden, or crouched behind others): a
    // blast or a spray reaches what a single bullet does not.
    const std::optional<Vec3> guarded = DefendedTarget();
    const bool nearGuarded =
        guarded && glm::length(target.transform().position() - *guarded) < kRocketSafeDistance;
    if (Contains(stubborn_, &target)) {
        if (!nearGuarded && ready(game::WeaponType::RPG)) {
            return game::WeaponType::RPG;
        }
        if (ready(game::WeaponType::JiaTeLin)) {
            return game::WeaponType::JiaTeLin;
        }
    }
    // A sniper or a runner with a bomb: one quick, sure shot of the rifle, no change of weapon.
    if (type == "AISniper" || type == "AIRushMan") {
        return game::WeaponType::BuQiang;
    }
    const Vec3 at = target.transform().position();
    const int group = CountNear(at, kGroupRadius);
    const std::optional<Vec3> defended = DefendedTarget();
    // No rocket next to the defended target: its blast sets off the bombs the runners drop there,
    // and those reach the target.
    const bool byTarget = defended && glm::length(at - *defended) < kRocketSafeDistance;
    if ((IsHeavy(type) || group >= 3) && !byTarget && ready(game::WeaponType::RPG)) {
        return game::WeaponType::RPG;
    }
    const int crowd = defended ? CountNear(*defended, kCrowdRadius) : 0;
    if ((crowd >= 3 ||
         (group >= 2 && glm::length(at - Camera::Main()->transform().position()) < 20)) &&
        ready(game::WeaponType::JiaTeLin)) {
        return game::WeaponType::JiaTeLin;
    }
    return game::WeaponType::BuQiang;
}

bool AutoplayBot::ChangeWeapon(game::WeaponType wanted, const game::GunBase* gun,
                               const game::UI::PlayUI& hud, const Time& time) {
    if (!gun || gun->Type() == wanted || time.time - weaponSince_ < kWeaponPatience) {
        return false;
    }
    for (const auto* item : {&hud.weaponA, &hud.weaponB, &hud.weaponC}) {
        if (item->type == wanted && view::Clickable(item->select.get())) {
            finger_.Release();
            if (TapIfClickable(item->select.get())) {
                weaponSince_ = time.time;
            }
            return true;
        }
    }
    return false;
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
    // A hazard that catches nobody is never worth it (see WorthIt): its sight line is not traced.
    const std::vector<view::HazardShot> shots =
        view::HazardShots(camera->transform().position(), ahead, 1);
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
    const game::GunBase* gun = fire->currentGun;
    if (gun) {
        inHand_[static_cast<int>(gun->Type())] += time.deltaTime;
    }
    // A gun that is out of rounds reloads by itself; meanwhile the rifle, which needs none.
    const bool empty = gun && (gun->isOnReload() || gun->currentBulletCount.value() == 0);
    // A hazard beside a group is worth more than any one of them: the rifle sets it off.
    const std::optional<Vec3> hazard = PickHazard(time);
    game::WeaponType wanted = hazard ? game::WeaponType::BuQiang : ChooseWeapon(*target);
    if (empty && gun->Type() != game::WeaponType::BuQiang) {
        wanted = game::WeaponType::BuQiang;
        weaponSince_ = -kWeaponPatience;  // change at once
    }
    if (ChangeWeapon(wanted, gun, *hud, time)) {
        return;
    }
    const Screen* screen = engine_.GetSystem<Screen>();
    const Vec2 holdPoint =
        screen ? Vec2(screen->width() * 0.5f, screen->height() * 0.45f) : Vec2(540, 860);
    if (!finger_.down() || glm::length(finger_.position() - holdPoint) > kMaxDrift) {
        if (!finger_.tapping() && cooldown_ == 0) {
            finger_.Press(holdPoint);
            holdSince_ = time.time;
        }
        return;
    }
    const Vec3 aim = hazard ? *hazard : AimPoint(*target);
    // The rocket leaves on release: let go once it has been held and the view rests on the aim.
    if (gun && gun->Type() == game::WeaponType::RPG && time.time - holdSince_ > kRocketHold &&
        view::AimError(aim) < kRocketAimError) {
        finger_.Release();
        cooldown_ = kTapGap;
        return;
    }
    finger_.Move(view::DragTowards(aim, kMaxDragStep));
}

void AutoplayBot::Report(bool won, const Time& time) {
    const int id = game::Battle::BattleController::Instance().currentLevel.id;
    // Health lost: what the player sees leave the health bar in this try.
    const game::Player* player = game::Player::Instance();
    const int hurt =
        player ? std::clamp(game::Player::MaxHp - player->hp, 0, game::Player::MaxHp) : 0;
    // The share of the fight each weapon was in hand: rifle, Gatling gun, rocket launcher.
    const double total = std::max(1e-9, inHand_[0] + inHand_[1] + inHand_[2]);
    const auto share = [&](game::WeaponType type) {
        return static_cast<int>(std::lround(100 * inHand_[static_cast<int>(type)] / total));
    };
    out_ << fmt::format(
        "level {} {} {:.2f} s kills {} coins {} hazards {} hurt {} weapons {}/{}/{}\n", id,
        won ? "won" : "lost", time.time - levelStart_, kills_, Coins(), hazardsSetOff_, hurt,
        share(game::WeaponType::BuQiang), share(game::WeaponType::JiaTeLin),
        share(game::WeaponType::RPG));
    inHand_ = {};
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
