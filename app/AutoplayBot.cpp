#include "app/AutoplayBot.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "app/GameView.h"
#include "app/HazardView.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/ai/AIBase.h"
#include "game/ai/VehicleBase.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayController.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/player/PlayerWeapon.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIController.h"
#include "game/ui/WeaponUpgradeItem.h"
#include "game/ui/WinUI.h"
#include "game/weapons/BuQiang.h"
#include "game/weapons/GunBase.h"

namespace rg::app {
namespace {

using game::UI::UIController;
using game::UI::WinName;

// Frames between two taps, so every button sees its own press and release.
constexpr int kTapGap = 6;
// Game seconds on one target before the bot tries another (it may stand behind cover).
constexpr double kTargetPatience = 6;
// Game seconds the view may rest on a target without a shot hitting home (the rifle never fires
// at what it does not reach: a basket's rim, a rail) before the bot tries another.
constexpr double kFutileAim = 1.5;
// Rockets fired at one target that still stands before the bot tries another.
constexpr int kRocketsBeforeGivingUp = 2;
// Metres from the defended target inside which a unit is striking it: the first to stop.
constexpr float kStrikingRadius = 4;
// Degrees short of the view's turn limit a goal must lie to be worth turning to.
constexpr float kTurnMargin = 1;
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
// Game seconds the rocket is held before release (its launcher fires after 0.4 s of hold).
constexpr double kRocketHold = 0.5;
// Metres around the aimed unit that count as its group, and around the defended target that
// count as the crowd pressing it.
constexpr float kGroupRadius = 4;
constexpr float kCrowdRadius = 9;
// Metres from the defended target inside which the bot fires no rocket.
constexpr float kRocketSafeDistance = 10;
// Metres around a vehicle within which the units seen count as its riders.
constexpr float kRiderRadius = 2.5f;
// Widths in metres a unit on foot and a vehicle show to the aim.
constexpr float kUnitWidth = 0.8f;
constexpr float kVehicleWidth = 2.5f;
// Degrees the view is turned towards a threat marker at the screen's edge, to look.
constexpr float kGlanceTurn = 25;
// Where the bot looks about when it sees nothing, as view offsets (x pitch, y yaw, degrees):
// the middle first, where the units close in on the target, then either side and up.
// The corners of the turn come last, for a straggler that stopped off the walks.
constexpr std::array<Vec2, 10> kLookPoints{
    Vec2(0, 0), Vec2(-4, -20), Vec2(0, 0),     Vec2(-4, 20), Vec2(-12, 0),
    Vec2(0, 0), Vec2(8, -28),  Vec2(-16, -28), Vec2(8, 28),  Vec2(-16, 28)};
// Game seconds with nothing in reach before the bot fires at a unit just beyond the turn (a
// blast, or a spray at its near edge, may still reach it).
constexpr double kOutOfReachPatience = 4;
// Seconds a look rests before the next, and the width in degrees it is aimed with.
constexpr double kLookDwell = 0.7;
constexpr float kLookWidth = 6;
// Keys the hand tells looks by, apart from the targets' own numbers.
constexpr uint64_t kGlanceKey = ~uint64_t(0);
constexpr uint64_t kLookKey = kGlanceKey - 16;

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

bool IsHeavy(const Sighting& s) {
    return s.vehicle || s.type == "Enemy_Big" || s.type == "Enemy_Shell" || s.type == "AI_Big";
}

// The sightings within `radius` metres of `at`, not counting `self`.
int CountNear(const std::vector<Sighting>& seen, const Vec3& at, float radius,
              const Sighting* self = nullptr) {
    int n = 0;
    for (const Sighting& s : seen) {
        if (&s != self && glm::length(s.foot - at) < radius) {
            ++n;
        }
    }
    return n;
}

// How much more (below 1) or less (above 1) a vehicle or its rider is worth a shot than a soldier
// on foot, as far as one can see: a vehicle with a crowd aboard takes them all with it, a
// motorbike soaks up more shots than its driver, the riders of a car hide behind its pillars.
float VehicleShare(const Sighting& s, const std::vector<Sighting>& seen) {
    if (s.type == "MotoBike") {
        return 2.0f;
    }
    if (s.vehicle) {
        return CountNear(seen, s.foot, kRiderRadius, &s) >= 2 ? 0.5f : 1.5f;
    }
    if (s.ride == "MotoBike") {
        return s.driver ? 0.4f : 1.0f;  // the driver takes the bike and its sniper with him
    }
    return s.ride == "CarBase" ? 1.5f : 1.0f;
}

std::optional<Vec3> DefendedTarget() {
    const GameObject* limit = game::Battle::BattlePlayController::Instance().currentLimit.get();
    if (!limit) {
        return std::nullopt;
    }
    return limit->transform().position();
}

// A unit's distance from the eye, shortened for the urgent ones (a sniper seen taking aim, a
// rusher near the target) and lengthened for the heavy ones that soak up many shots.
float ThreatDistance(const Sighting& s, const std::vector<Sighting>& seen, const Vec3& eye) {
    const float distance = glm::length(s.at - eye) * VehicleShare(s, seen);
    if (s.type == "AISniper" && s.aiming) {
        return distance * 0.15f;
    }
    if (s.type == "AIRushMan") {
        const std::optional<Vec3> target = DefendedTarget();
        const bool close = target && glm::length(s.foot - *target) < 20;
        return distance * (close ? 0.1f : 0.3f);
    }
    if (s.type == "Helicopter" || s.type == "Ballon") {
        return distance * 0.3f;  // their snipers fire from the air
    }
    const std::optional<Vec3> target = DefendedTarget();
    if (target && glm::length(s.foot - *target) < kStrikingRadius) {
        return distance * 0.3f;  // seen striking the target: every moment costs health
    }
    if (s.type == "Enemy_Big") {
        return distance * 1.5f;
    }
    return distance;
}

float SizeOf(const Sighting& s) {
    return s.vehicle ? kVehicleWidth : kUnitWidth;
}

bool Contains(const std::vector<uint64_t>& ids, uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Whether setting off `shot` is worth it now, with `enemiesLeft` enemies in sight and the player
// at `playerHp` hit points (the pips lit).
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

// The view offset (x pitch, y yaw, degrees) that puts `point` at the view's centre, from where
// it shows on screen now relative to the centre.
std::optional<Vec2> OffsetOnto(const Vec3& point, const Vec2& view) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return std::nullopt;
    }
    const Transform& t = camera->transform();
    const Vec3 local = glm::inverse(t.rotation()) * (point - t.position());
    const float toDegrees = 180.0f / 3.14159265f;
    const float yaw = std::atan2(local.x, local.z) * toDegrees;
    const float up = std::atan2(local.y, std::hypot(local.x, local.z)) * toDegrees;
    return view + Vec2(-up, yaw);
}

// The angle in degrees a unit of `size` metres fills at `distance` metres.
float AngularSize(float size, float distance) {
    return 2 * std::atan2(0.5f * size, std::max(distance, 0.1f)) * 180.0f / 3.14159265f;
}

// The view offset that comes nearest to `goal` within the view's turn.
Vec2 ClampToTurn(const Vec2& goal) {
    const float reach = game::PlayerViewMove::kMaxOffset - kTurnMargin;
    return glm::clamp(goal, Vec2(-reach), Vec2(reach));
}

// Whether the view can turn far enough to put some of a unit `size` metres wide at `point` at
// its centre: its near edge is enough.
bool WithinTurn(const Vec3& point, float size) {
    const game::Player* player = game::Player::Instance();
    const game::PlayerViewMove* move = player ? player->playerViewMove.get() : nullptr;
    const Camera* camera = Camera::Main();
    if (!move || !camera) {
        return false;
    }
    const std::optional<Vec2> goal =
        OffsetOnto(point, Vec2(move->moveOffset.x, move->moveOffset.y));
    if (!goal) {
        return false;
    }
    const float halfWidth =
        0.5f * AngularSize(size, glm::length(point - camera->transform().position()));
    return glm::length(*goal - ClampToTurn(*goal)) < halfWidth;
}

}  // namespace

AutoplayBot::AutoplayBot(Engine& engine, int levels, std::ostream& out, const BotSkill& skill,
                         uint64_t seed)
    : engine_(engine),
      finger_(InputOf(engine)),
      eyes_(skill.memorySeconds),
      hand_(skill, seed),
      levels_(levels),
      out_(out) {}

void AutoplayBot::BeginFrame(const Time& time) {
    if (finished()) {
        return;
    }
    finger_.Step();
    if (cooldown_ > 0) {
        --cooldown_;
    }
    CountKills();
    CountHurt();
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
        hurt_ = 0;
        worstHit_ = 0;
        shownHp_ = game::Player::MaxHp;
        watched_.clear();
        skipped_.clear();
        stubborn_.clear();
        skippedHazards_.clear();
        hazardsSetOff_ = 0;
        eyes_.Forget();
        hand_.Rest();
        target_ = 0;
        reachingFor_.reset();
        handBusyUntil_ = 0;
    }
}

void AutoplayBot::CountHurt() {
    // Health lost: every pip the bar drops in this try, across its nodes (each node fills it
    // again), and the biggest drop at one moment.
    const game::Player* player = game::Player::Instance();
    const int hp = player ? player->hp : game::Player::MaxHp;
    if (inLevel_ && !reported_ && hp < shownHp_) {
        hurt_ += shownHp_ - hp;
        worstHit_ = std::max(worstHit_, shownHp_ - hp);
    }
    shownHp_ = hp;
}

void AutoplayBot::CountKills() {
    // The report's tally only, as the kill tips count it: the play never reads it.
    for (game::AIBase* unit : view::LiveEnemies()) {
        if (std::none_of(watched_.begin(), watched_.end(),
                         [unit](const auto& r) { return r.get() == unit; })) {
            watched_.emplace_back(unit);
        }
    }
    std::erase_if(watched_, [this](const Ref<game::AIBase>& ref) {
        const game::AIBase* unit = ref.get();
        if (unit && unit->isDie() && !dynamic_cast<const game::VehicleBase*>(unit)) {
            ++kills_;  // people, not their vehicles
        }
        return !unit || unit->isDie();
    });
}

const Sighting* AutoplayBot::PickTarget(const Time& time) {
    const Sighting* current = eyes_.Find(target_);
    if (current && (time.time - targetSince_ > kTargetPatience || futileSince_ > kFutileAim ||
                    rocketsAtTarget_ >= kRocketsBeforeGivingUp)) {
        skipped_.push_back(current->id);
        if (!Contains(stubborn_, current->id)) {
            stubborn_.push_back(current->id);
        }
        current = nullptr;
    }
    const Camera* camera = Camera::Main();
    if (!camera) {
        return nullptr;
    }
    const Vec3 eye = camera->transform().position();
    const std::vector<Sighting>& seen = eyes_.sightings();
    const Sighting* best = nullptr;
    float bestScore = 0;
    float currentScore = 0;
    for (const Sighting& s : seen) {
        if (Contains(skipped_, s.id) || !WithinTurn(s.at, SizeOf(s))) {
            continue;
        }
        const float score = ThreatDistance(s, seen, eye);
        if (&s == current) {
            currentScore = score;
        }
        if (!best || score < bestScore) {
            best = &s;
            bestScore = score;
        }
    }
    // Stay on the current target unless another is clearly more urgent: every switch costs a
    // reaction and the rifle its settling time.
    if (current && !Contains(skipped_, current->id) && bestScore > kSwitchShare * currentScore) {
        return current;
    }
    if (!best && !skipped_.empty()) {
        skipped_.clear();  // every enemy in sight was tried: start the round again
        for (const Sighting& s : seen) {
            if (!best && WithinTurn(s.at, SizeOf(s))) {
                best = &s;
            }
        }
    }
    if (best) {
        lastInReach_ = time.time;
    } else if (time.time - lastInReach_ > kOutOfReachPatience) {
        for (const Sighting& s : seen) {
            if (!best && s.inSight) {
                best = &s;
                if (!Contains(stubborn_, s.id)) {
                    stubborn_.push_back(s.id);  // not for the rifle: a rocket's blast
                }
            }
        }
    }
    if (best && best->id != target_) {
        target_ = best->id;
        targetSince_ = time.time;
        futileSince_ = 0;
        rocketsAtTarget_ = 0;
    }
    return best;
}

// The weapon a player would take against `target`: the rifle by default and against snipers,
// the rocket against vehicles, heavy units and groups while it has rounds, the Gatling gun while
// a crowd presses the defended target.
game::WeaponType AutoplayBot::ChooseWeapon(const Sighting& target) const {
    const game::Player* player = game::Player::Instance();
    const game::PlayerWeapon* weapons = player ? player->playerWeapon.get() : nullptr;
    // What the weapon buttons show: a round count, or the reload's timer.
    const auto ready = [weapons](game::WeaponType type) {
        if (!weapons || !weapons->gunDic.count(type)) {
            return false;
        }
        const game::GunBase& gun = *weapons->gunDic.at(type);
        return !gun.isOnReload() && gun.currentBulletCount.value() != 0;
    };
    const std::vector<Sighting>& seen = eyes_.sightings();
    const std::optional<Vec3> defended = DefendedTarget();
    // No rocket next to the defended target: its blast sets off the bombs the runners drop there,
    // and those reach the target.
    const bool byTarget = defended && glm::length(target.foot - *defended) < kRocketSafeDistance;
    // One the rifle could not finish in its time (half hidden, or crouched behind others): a
    // blast or a spray reaches what a single bullet does not.
    if (Contains(stubborn_, target.id)) {
        if (!byTarget && ready(game::WeaponType::RPG)) {
            return game::WeaponType::RPG;
        }
        if (ready(game::WeaponType::JiaTeLin)) {
            return game::WeaponType::JiaTeLin;
        }
    }
    // A sniper or a runner with a bomb: one quick, sure shot of the rifle, no change of weapon.
    if (target.type == "AISniper" || target.type == "AIRushMan") {
        return game::WeaponType::BuQiang;
    }
    const int group = CountNear(seen, target.foot, kGroupRadius);
    if ((IsHeavy(target) || group >= 3) && !byTarget && ready(game::WeaponType::RPG)) {
        return game::WeaponType::RPG;
    }
    const int crowd = defended ? CountNear(seen, *defended, kCrowdRadius) : 0;
    const Camera* camera = Camera::Main();
    const bool close = camera && glm::length(target.foot - camera->transform().position()) < 20;
    if ((crowd >= 3 || (group >= 2 && close)) && ready(game::WeaponType::JiaTeLin)) {
        return game::WeaponType::JiaTeLin;
    }
    return game::WeaponType::BuQiang;
}

bool AutoplayBot::ChangeWeapon(game::WeaponType wanted, const game::GunBase* gun,
                               const game::UI::PlayUI& hud, const Time& time) {
    if (reachingFor_) {
        if (time.time < handBusyUntil_) {
            return true;  // on its way to the button
        }
        for (const auto* item : {&hud.weaponA, &hud.weaponB, &hud.weaponC}) {
            if (item->type == *reachingFor_ && TapIfClickable(item->select.get())) {
                weaponSince_ = time.time;
                reachingFor_.reset();
                handBusyUntil_ = time.time + hand_.buttonReach();  // and back to the fight
                return true;
            }
        }
        if (cooldown_ > 0 || finger_.tapping()) {
            return true;
        }
        reachingFor_.reset();  // the button would not take the tap: back to the fight
        handBusyUntil_ = time.time + hand_.buttonReach();
        return true;
    }
    if (!gun || gun->Type() == wanted || time.time - weaponSince_ < kWeaponPatience) {
        return false;
    }
    for (const auto* item : {&hud.weaponA, &hud.weaponB, &hud.weaponC}) {
        if (item->type == wanted && view::Clickable(item->select.get())) {
            finger_.Release();
            hand_.Rest();
            reachingFor_ = wanted;
            handBusyUntil_ = time.time + hand_.buttonReach();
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
    if (!camera) {
        return std::nullopt;
    }
    // The enemies in sight, where each will be once the rifle fires (from how it was seen to
    // move); a blast is judged to kill the light kinds, as a player learns, never the heavy ones.
    const std::vector<Sighting>& seen = eyes_.sightings();
    view::HazardCount count;
    for (const Sighting& s : seen) {
        if (s.inSight && s.unit.get()) {
            count.enemies.push_back(s.unit.get());
        }
    }
    count.spot = [&seen](const game::AIBase& unit) {
        for (const Sighting& s : seen) {
            if (s.unit.get() == &unit) {
                return s.foot + s.velocity * static_cast<float>(kHazardLead);
            }
        }
        return Vec3(0, -1e6f, 0);
    };
    count.blastKills = [&seen](const game::AIBase& unit, int) {
        for (const Sighting& s : seen) {
            if (s.unit.get() == &unit) {
                return !IsHeavy(s);
            }
        }
        return false;
    };
    // A hazard that catches nobody is never worth it (see WorthIt): its sight line is not traced.
    const std::vector<view::HazardShot> shots =
        view::HazardShots(camera->transform().position(), count, 1);
    const view::HazardShot* best = nullptr;
    for (const view::HazardShot& shot : shots) {
        const ObjectRef ref(&shot.hazard->gameObject());
        const bool skipped = std::any_of(skippedHazards_.begin(), skippedHazards_.end(),
                                         [&ref](const ObjectRef& r) { return r == ref; });
        if (!skipped && WorthIt(shot, count.enemies.size(), eyes_.healthPips()) &&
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
        ++hazardsAimedAt_;
    } else if (time.time - hazardSince_ > kHazardPatience) {
        skippedHazards_.push_back(ref);  // something keeps the rifle off it
        hazard_ = ObjectRef();
        return std::nullopt;
    }
    return best->aimPoint;
}

bool AutoplayBot::Hold(const Time& time) {
    const Screen* screen = engine_.GetSystem<Screen>();
    const Vec2 holdPoint =
        screen ? Vec2(screen->width() * 0.5f, screen->height() * 0.45f) : Vec2(540, 860);
    if (finger_.down() && glm::length(finger_.position() - holdPoint) <= kMaxDrift) {
        return true;
    }
    if (!finger_.tapping() && cooldown_ == 0 && time.time >= handBusyUntil_) {
        // Lifting the finger to put it back takes a moment, as a person's does.
        if (finger_.down()) {
            finger_.Release();
            handBusyUntil_ = time.time + kTapGap / 60.0;
            return false;
        }
        finger_.Press(holdPoint);
        holdSince_ = time.time;
    }
    return false;
}

void AutoplayBot::Steer(uint64_t key, const Vec2& goal, const Vec2& rate, float width,
                        double seenAt, const Time& time) {
    const game::Player* player = game::Player::Instance();
    const game::PlayerViewMove* move = player ? player->playerViewMove.get() : nullptr;
    const Camera* camera = Camera::Main();
    if (!move || !camera) {
        return;
    }
    // The view offset as x pitch, y yaw (see PlayerViewMove).
    const Vec2 view(move->moveOffset.x, move->moveOffset.y);
    const Vec2 next = hand_.Aim(key, goal, rate, width, seenAt, view, time.time, time.deltaTime);
    const float perPixel =
        move->moveSpeed * game::PlayerViewMove::FieldOfViewFactor(camera->fieldOfView);
    if (perPixel <= 0) {
        return;
    }
    const Vec2 turn = next - view;
    if (glm::length(turn) > 0) {
        finger_.Move(Vec2(turn.y, -turn.x) / perPixel);
    }
}

void AutoplayBot::Search(const Time& time) {
    target_ = 0;
    // Resting at a look point: the finger is off the screen, so the rifle's scope is down and
    // the whole view shows.
    if (lookedSince_ >= 0) {
        if (time.time - lookedSince_ < kLookDwell && eyes_.threatMarkers().empty()) {
            finger_.Release();
            return;
        }
        lookPoint_ = (lookPoint_ + 1) % static_cast<int>(kLookPoints.size());
        lookedSince_ = -1;
    }
    if (!Hold(time)) {
        return;
    }
    const game::Player* player = game::Player::Instance();
    const game::PlayerViewMove* move = player ? player->playerViewMove.get() : nullptr;
    if (!move) {
        return;
    }
    const Vec2 view(move->moveOffset.x, move->moveOffset.y);
    const std::vector<Vec2> markers = eyes_.threatMarkers();
    if (!markers.empty()) {
        // Screen right turns the yaw up, screen up the pitch down.
        const Vec2 towards(-markers.front().y, markers.front().x);
        Steer(kGlanceKey, view + towards * kGlanceTurn, Vec2(0), kLookWidth, time.time, time);
        glancing_ = true;
        return;
    }
    if (glancing_) {
        // The marker went: what it pointed at is on screen now, maybe just past the edge of the
        // rifle's scope. Lift the finger and look with the whole view.
        glancing_ = false;
        lookedSince_ = time.time;
        finger_.Release();
        hand_.Rest();
        return;
    }
    Steer(kLookKey + static_cast<uint64_t>(lookPoint_), kLookPoints[lookPoint_], Vec2(0),
          kLookWidth, time.time, time);
    if (hand_.onTarget()) {
        lookedSince_ = time.time;
        finger_.Release();
        hand_.Rest();
    }
}

void AutoplayBot::Fight(const Time& time) {
    eyes_.Look(time.time);
    const game::Player* player = game::Player::Instance();
    const game::PlayerFire* fire = player ? player->playerFire.get() : nullptr;
    auto* hud = Window<game::UI::PlayUI>(WinName::PlayUI);
    if (!fire || fire->limitFire() || !hud) {
        finger_.Release();
        hand_.Rest();
        return;
    }
    const game::GunBase* gun = fire->currentGun;
    if (gun) {
        inHand_[static_cast<int>(gun->Type())] += time.deltaTime;
    }
    const Sighting* target = PickTarget(time);
    if (!target) {
        Search(time);
        return;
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
    if (!Hold(time)) {
        return;
    }
    const Camera* camera = Camera::Main();
    const game::PlayerViewMove* move = player->playerViewMove.get();
    if (!camera || !move) {
        return;
    }
    const Vec2 view(move->moveOffset.x, move->moveOffset.y);
    const Vec3 eye = camera->transform().position();
    const Vec3 aim = hazard ? *hazard : target->at;
    std::optional<Vec2> goal = OffsetOnto(aim, view);
    if (!goal) {
        return;
    }
    goal = ClampToTurn(*goal);  // a unit at the edge of the turn: its near side
    // How fast the goal turns, from how the target was seen to move.
    Vec2 rate(0);
    if (!hazard && target->inSight) {
        const float ahead = 0.1f;
        if (const auto later = OffsetOnto(aim + target->velocity * ahead, view)) {
            rate = (*later - *goal) / ahead;
        }
    }
    const float size = hazard ? kUnitWidth : SizeOf(*target);
    const float width = AngularSize(size, glm::length(aim - eye));
    // A hazard is a goal of its own: the hand reacts to it as to a new target.
    const uint64_t key = hazard ? kLookKey - hazardsAimedAt_ : target->id;
    Steer(key, *goal, rate, width, hazard ? hazardSince_ : target->firstSeen, time);
    // Resting on a target that the rifle will not shoot: a player sees no shot go and moves on.
    const auto* rifle = dynamic_cast<const game::BuQiang*>(gun);
    if (!rifle || hazard || rifle->timer < lastRifleTimer_ || !hand_.onTarget()) {
        futileSince_ = 0;  // a shot went (its flash and report), or the view is not resting
    } else if (rifle->timer >= game::BuQiang::kHoldBeforeAim) {
        futileSince_ += time.deltaTime;
    }
    lastRifleTimer_ = rifle ? rifle->timer : 0;
    // The rocket leaves on release: let go once it has been held and the view rests on the aim.
    if (gun && gun->Type() == game::WeaponType::RPG && time.time - holdSince_ > kRocketHold &&
        hand_.onTarget()) {
        finger_.Release();
        hand_.Rest();
        cooldown_ = kTapGap;
        // Rockets that leave and the target still stands: a player sees them miss and moves on.
        rocketsAtTarget_ = hazard ? rocketsAtTarget_ : rocketsAtTarget_ + 1;
    }
}

void AutoplayBot::Report(bool won, const Time& time) {
    const int id = game::Battle::BattleController::Instance().currentLevel.id;
    // The share of the fight each weapon was in hand: rifle, Gatling gun, rocket launcher.
    const double total = std::max(1e-9, inHand_[0] + inHand_[1] + inHand_[2]);
    const auto share = [&](game::WeaponType type) {
        return static_cast<int>(std::lround(100 * inHand_[static_cast<int>(type)] / total));
    };
    // The node the try ended at (a loss names the fight that was lost).
    const int node = game::Battle::BattleController::Instance().nodeIndex;
    out_ << fmt::format(
        "level {} {} {:.2f} s kills {} coins {} hazards {} hurt {} worst {} node {} weapons "
        "{}/{}/{}\n",
        id, won ? "won" : "lost", time.time - levelStart_, kills_, Coins(), hazardsSetOff_, hurt_,
        worstHit_, node, share(game::WeaponType::BuQiang), share(game::WeaponType::JiaTeLin),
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
