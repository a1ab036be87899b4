/*
 * Plays a parsed script against the running game by queuing input and reading game state back.
 * BeginFrame drives it: once per frame it advances the finger and lets go of tapped keys, then
 * hands steps to RunStep until one returns false to wait for the next frame. Steps measure time as
 * frames since stepFrame_, so multi-frame ones such as Click and Aim are small state machines
 * called again each frame. Fail records exit code 1, after which BeginFrame does nothing more;
 * running out of steps records 0. Conditions and hazard aiming share BestHazard, so waiting for a
 * hazard and aiming at it choose alike.
 */
#include "app/ScriptRunner.h"

#include <ostream>

#include "app/AutoplayBot.h"
#include "app/GameView.h"
#include "app/Snapshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/VirtualPad.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/ai/AIBase.h"
#include "game/ai/BattleAIController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayController.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/contracts/WeaponType.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/ui/ControlsPage.h"
#include "game/ui/CrosshairHitMarker.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/PauseControl.h"
#include "game/ui/PauseUI.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIController.h"
#include "game/ui/WeaponUpgradeItem.h"
#include "game/ui/WinUI.h"

namespace rg::app {
namespace {

using game::UI::UIController;
using game::UI::WinName;

// The aim is on target once the view's centre is this close to the enemy's chest.
constexpr float kOnTargetDegrees = 0.5f;
constexpr float kAimDragStep = 40;  // pixels per frame at most

// The constructor calls this to build the finger, so an engine without an input system is refused
// before a single step runs.
Input& InputOf(Engine& engine) {
    Input* input = engine.GetSystem<Input>();
    if (!input) {
        throw std::logic_error("a scripted run needs the input system");
    }
    return *input;
}

// The result is null both when the controller has no such window and when the window is of another
// type, so callers need one test only.
template <typename T>
T* Window(WinName name) {
    return dynamic_cast<T*>(UIController::Instance().TryGetUI(name));
}

// The button a click name stands for, or null when its window was never opened.
const Button* FindButton(const std::string& name) {
    // Call this only after the name is known to start with the prefix: substr throws when the name
    // is shorter. The result is empty when the rest names no weapon, which the callers test.
    const auto weapon = [&](const std::string& prefix) {
        return game::WeaponTypeFromName(name.substr(prefix.size()));
    };
    if (name == "MainUI.start") {
        auto* menu = Window<game::UI::MainUI>(WinName::MainUI);
        return menu ? menu->startButton.get() : nullptr;
    }
    if (name == "WinUI.next") {
        auto* win = Window<game::UI::WinUI>(WinName::WinUI);
        return win ? win->nextButton.get() : nullptr;
    }
    // This test and the settings one below must come before the general "PauseUI." branch. That
    // branch also matches "PauseUI.controls" and "PauseUI.settings", but its table lists neither
    // and would return null.
    if (name == "PauseUI.controls" || name.rfind("ControlsUI.", 0) == 0) {
        const game::UI::ControlsPage* page = game::UI::ControlsPage::Instance();
        return page ? page->Find(name) : nullptr;
    }
    if (name == "PauseUI.settings" || name.rfind("SettingsUI.", 0) == 0) {
        const game::UI::PauseControl* control = game::UI::PauseControl::Instance();
        const game::UI::SettingsPage* page = control ? control->settingsPage() : nullptr;
        return page ? page->Find(name) : nullptr;
    }
    if (name.rfind("PauseUI.", 0) == 0) {
        const game::UI::PauseControl* control = game::UI::PauseControl::Instance();
        const game::UI::PauseUI* pause = control ? control->window() : nullptr;
        if (!pause) {
            return nullptr;
        }
        // The table holds addresses of the references, so only the matching entry is resolved to a
        // button. A new pause button needs a row here, otherwise its name ends in the null below.
        const std::pair<const char*, const Ref<Button>*> kButtons[] = {
            {"PauseUI.resume", &pause->resumeButton},
            {"PauseUI.volume.down", &pause->volumeDownButton},
            {"PauseUI.volume.up", &pause->volumeUpButton},
            {"PauseUI.music.down", &pause->musicDownButton},
            {"PauseUI.music.up", &pause->musicUpButton},
            {"PauseUI.effects.down", &pause->effectsDownButton},
            {"PauseUI.effects.up", &pause->effectsUpButton},
            {"PauseUI.interface.down", &pause->interfaceDownButton},
            {"PauseUI.interface.up", &pause->interfaceUpButton}};
        for (const auto& [key, button] : kButtons) {
            if (name == key) {
                return button->get();
            }
        }
        return nullptr;
    }
    if (name == "LoseUI.restart") {
        auto* lose = Window<game::UI::LoseUI>(WinName::LoseUI);
        return lose ? lose->restartButton.get() : nullptr;
    }
    if (name.rfind("MainUI.upgrade.", 0) == 0) {
        auto* menu = Window<game::UI::MainUI>(WinName::MainUI);
        const auto type = weapon("MainUI.upgrade.");
        if (!menu || !type) {
            return nullptr;
        }
        for (const auto* item : {menu->weaponUpgradeItem1.get(), menu->weaponUpgradeItem2.get(),
                                 menu->weaponUpgradeItem3.get()}) {
            if (item && item->weaponType == *type) {
                return item->button.get();
            }
        }
        return nullptr;
    }
    if (name.rfind("PlayUI.weapon.", 0) == 0) {
        auto* hud = Window<game::UI::PlayUI>(WinName::PlayUI);
        const auto type = weapon("PlayUI.weapon.");
        if (!hud || !type) {
            return nullptr;
        }
        // The three slots are members of the HUD itself, so unlike the menu's upgrade items they
        // need no null test. When no slot carries the weapon, control falls through to the final
        // null.
        for (const auto* item : {&hud->weaponA, &hud->weaponB, &hud->weaponC}) {
            if (item->type == *type) {
                return item->select.get();
            }
        }
    }
    return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, Script script, std::ostream& out, const BotSkill& skill,
                           uint64_t seed)
    : engine_(engine),
      script_(std::move(script)),
      out_(out),
      finger_(InputOf(engine)),
      skill_(skill),
      seed_(seed) {}

// Defined here because the header only forward-declares AutoplayBot and VirtualPad, and destroying
// the unique_ptr members needs the complete types.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::BeginFrame(const Time& time) {
    if (finished()) {
        return;
    }
    // Comes before any step, once per frame: Click counts on the release of its tap going in on
    // the frame after the press.
    finger_.Step();
    // The list is emptied as it is taken, so each key gets one release. Keys pressed by steps
    // further down go into the fresh list and stay down until the next frame.
    for (Key key : std::exchange(keyUps_, {})) {
        InputOf(engine_).Queue({InputEvent::Kind::KeyUp, 0, {}, key});
    }
    // Instant steps follow one another in the same frame; a step that needs frames returns.
    while (next_ < script_.steps.size() && !finished()) {
        const ScriptStep& step = script_.steps[next_];
        // The start frame is stored once per step, so elapsed is 0 on a step's first call however
        // many frames it then takes.
        if (!stepBegun_) {
            stepBegun_ = true;
            stepFrame_ = time.frameCount;
        }
        // A false result leaves next_ alone, so the same step runs again next frame. Fail, Click
        // and Aim rely on next_ still pointing at the running step.
        if (!RunStep(step, time)) {
            return;
        }
        stepBegun_ = false;
        ++next_;
    }
    // The loop also ends when a step failed yet returned true, as a Pigs step does. The test keeps
    // that failure's 1 from being overwritten with 0. A script without steps ends here in its
    // first frame.
    if (!finished()) {
        exitCode_ = 0;
    }
}

bool ScriptRunner::RunStep(const ScriptStep& step, const Time& time) {
    const long elapsed = static_cast<long>(time.frameCount - stepFrame_);
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            // A wait of 3 begun in frame 100 is done in frame 103, and the next step starts in
            // that same frame. A wait of 0 takes no frame at all.
            return elapsed >= step.frames;
        case ScriptStep::Kind::WaitUntil:
            // The condition is tested before the limit, so one that comes true exactly on the last
            // permitted frame still passes.
            if (Holds(step.condition)) {
                return true;
            }
            if (elapsed >= step.frames) {
                Fail(step, "\"" + step.condition.text + "\" did not hold in time");
            }
            return false;
        case ScriptStep::Kind::AutoplayUntil:
            // The bot lives across the frames of one step and is dropped at its end. Each autoplay
            // step therefore builds a new bot from the same seed_. The script's own touch is
            // lifted first so that it is not held while the bot plays.
            if (!bot_) {
                finger_.Release();
                bot_ = std::make_unique<AutoplayBot>(engine_, 0, botLines_, skill_, seed_);
            }
            // Tested before the bot acts, so if the condition already holds the step ends without
            // the bot playing a frame. LetGo must come before the reset, while the bot still
            // exists.
            if (Holds(step.condition)) {
                bot_->LetGo();
                bot_.reset();
                return true;
            }
            if (elapsed >= step.frames) {
                bot_->LetGo();
                bot_.reset();
                Fail(step, "\"" + step.condition.text + "\" did not hold in time");
                return false;
            }
            // With a count of 60 the snapshots fall on elapsed frames 0, 60 and 120, each taken
            // before the bot acts in that frame. The test for above 0 also guards the remainder
            // against division by zero.
            if (step.count > 0 && elapsed % step.count == 0) {
                out_ << TakeSnapshot(engine_, "autoplay:" + std::to_string(elapsed)).dump() << "\n";
                out_.flush();
            }
            bot_->BeginFrame(time);
            for (std::string line; std::getline(botLines_, line);) {
                log::Info("autoplay: {}", line);
            }
            // Reading to the end leaves the stream's end and fail flags set, and without clear()
            // the bot's later lines would be dropped. Emptying the text keeps lines already logged
            // from piling up.
            botLines_.clear();
            botLines_.str("");
            return false;
        case ScriptStep::Kind::Click:
            return Click(step.name, time);
        case ScriptStep::Kind::Press:
            finger_.Press(step.point);
            return true;
        case ScriptStep::Kind::Move:
            finger_.Move(step.point);
            return true;
        case ScriptStep::Kind::Release:
            finger_.Release();
            return true;
        case ScriptStep::Kind::Aim:
            return Aim(time);
        case ScriptStep::Kind::Key:
            // The two halves are split over frames: the press is queued now, and BeginFrame queues
            // the release from keyUps_ on the next frame.
            InputOf(engine_).Queue({InputEvent::Kind::KeyDown, 0, {}, step.key});
            keyUps_.push_back(step.key);
            return true;
        case ScriptStep::Kind::KeyDown:
        case ScriptStep::Kind::KeyUp:
            InputOf(engine_).Queue({step.kind == ScriptStep::Kind::KeyDown
                                        ? InputEvent::Kind::KeyDown
                                        : InputEvent::Kind::KeyUp,
                                    0,
                                    {},
                                    step.key});
            return true;
        case ScriptStep::Kind::PadAxis:
        case ScriptStep::Kind::PadButton:
            return Pad(step);
        case ScriptStep::Kind::MouseLook:
            InputOf(engine_).Queue({InputEvent::Kind::Look, 0, step.point});
            return true;
        case ScriptStep::Kind::Pigs:
            AddPigs(step.count);
            return true;
        case ScriptStep::Kind::Snapshot:
            // Input queued by earlier steps of this frame has not been applied yet, so the
            // snapshot shows the state before it. Flushing hands over each line as soon as it is
            // written.
            out_ << TakeSnapshot(engine_, step.name).dump() << "\n";
            out_.flush();
            return true;
    }
    return true;
}

bool ScriptRunner::Holds(const ScriptCondition& condition) const {
    switch (condition.kind) {
        case ScriptCondition::Kind::Window:
            // With no current window the comparison is false, whichever window is asked for.
            return view::CurrentWindow() == condition.window;
        case ScriptCondition::Kind::Node: {
            const auto& battle = game::Battle::BattleController::Instance();
            const game::Player* player = game::Player::Instance();
            const game::PlayerFire* fire = player ? player->playerFire.get() : nullptr;
            // The first node is where the level starts: no travel leads there. Any later node
            // is current from the moment the one before is won, frames before its travel even
            // begins; only the arrival marks the node as started.
            if (battle.nodeIndex != condition.node) {
                return false;
            }
            // Node 0 counts as reached once the player's fire component exists and is no longer
            // blocked by ChangeNode.
            if (condition.node == 0) {
                return fire &&
                       fire->limitReason.count(game::PlayerFire::LimitReason::ChangeNode) == 0;
            }
            return battle.nodeStart;
        }
        case ScriptCondition::Kind::NoEnemies:
            return view::LiveEnemies().empty();
        case ScriptCondition::Kind::Marker: {
            const auto* marker = engine_.FindFirst<game::UI::CrosshairHitMarker>();
            // A marker component must exist even when the awaited mark is None; without one the
            // condition does not hold.
            return marker && marker->shownKind() == condition.marker;
        }
        case ScriptCondition::Kind::Blast:
            return BestHazard(ScriptStep::AimAt::Explosive).enemies >= condition.enemies;
        case ScriptCondition::Kind::Trap:
            return BestHazard(ScriptStep::AimAt::Trap).enemies >= condition.enemies;
        case ScriptCondition::Kind::UnitCount: {
            int count = 0;
            for (const Ref<game::AIBase>& ref : game::BattleAIController::Instance().list) {
                const game::AIBase* unit = ref.get();
                // Each live unit of the class adds 1; emptied references and dead units add 0. The
                // match is exact, so three live units do not satisfy a count of 2.
                count += unit && !unit->isDie() && unit->typeName() == condition.unitClass;
            }
            return count == condition.count;
        }
    }
    return false;
}

view::HazardShot ScriptRunner::BestHazard(ScriptStep::AimAt kind) const {
    view::HazardShot best;
    const Camera* camera = Camera::Main();
    if (!camera) {
        return best;
    }
    for (const view::HazardShot& shot :
         view::HazardShots(camera->transform().position(), view::TrueCount())) {
        const bool explosive = shot.kind == view::HazardShot::Kind::Explosive;
        // Anything that is not an explosive counts as a trap here. The strict comparison against a
        // best that starts at 0 passes over hazards that would hit nobody, and on a tie the first
        // one found stays.
        if (explosive == (kind == ScriptStep::AimAt::Explosive) && shot.enemies > best.enemies) {
            best = shot;
        }
    }
    return best;
}

bool ScriptRunner::Click(const std::string& name, const Time& time) {
    const long elapsed = static_cast<long>(time.frameCount - stepFrame_);
    // The button is looked up and tapped on the first call only; later calls just let frames pass.
    // A click begun in frame 100 is done in frame 102.
    if (elapsed == 0) {
        const Button* button = FindButton(name);
        const auto centre = view::ButtonCentre(button);
        if (!centre) {
            Fail(script_.steps[next_], "the button \"" + name + "\" is not on screen");
            return false;
        }
        finger_.Tap(*centre);  // a disabled button sees the press and ignores it
        return false;
    }
    // The release goes in on the next frame; its click has landed by the frame after.
    return elapsed >= 2;
}

// Works as a feedback loop: every frame the target point is worked out anew, the remaining error
// measured and one more drag made, so a moving target is followed.
bool ScriptRunner::Aim(const Time& time) {
    const long elapsed = static_cast<long>(time.frameCount - stepFrame_);
    const ScriptStep& step = script_.steps[next_];
    Vec3 point(0);
    if (step.aimAt == ScriptStep::AimAt::Nearest || step.aimAt == ScriptStep::AimAt::Head) {
        const game::AIBase* target = view::NearestEnemy(
            engine_.GetSystem<Screen>() && Camera::Main() ? Camera::Main()->transform().position()
                                                          : Vec3(0));
        if (!target) {
            Fail(step, "there is no live enemy to aim at");
            return false;
        }
        point = step.aimAt == ScriptStep::AimAt::Head ? view::HeadPointOf(*target)
                                                      : view::AimPointOf(*target);
    } else {
        // The hazard is picked afresh each frame: the one that would take out the most enemies.
        const view::HazardShot shot = BestHazard(step.aimAt);
        if (!shot.hazard) {
            Fail(step, "there is no hazard in the open to aim at");
            return false;
        }
        point = shot.aimPoint;
    }
    // A touch must be down as well, so a view already on target still gets a press first. The step
    // ends with the touch held, for later Move or Release steps to use.
    if (view::AimError(point) <= kOnTargetDegrees && finger_.down()) {
        return true;
    }
    if (elapsed >= kAimFrames) {
        Fail(step, "the view did not settle on its target");
        return false;
    }
    if (!finger_.down()) {
        const Screen* screen = engine_.GetSystem<Screen>();
        // On a 1080 by 1920 screen the touch lands at (540, 864). The fixed point stands in when
        // there is no screen system.
        finger_.Press(screen ? Vec2(screen->width() * 0.5f, screen->height() * 0.45f)
                             : Vec2(540, 860));
        return false;
    }
    finger_.Move(view::DragTowards(point, kAimDragStep));
    return false;
}

void ScriptRunner::AddPigs(int count) {
    auto& battle = game::Battle::BattleController::Instance();
    const GameObject* target = game::Battle::BattlePlayController::Instance().currentLimit.get();
    if (!target) {
        Fail(script_.steps[next_], "there is no target to line pigs up at (travelling?)");
        return;
    }
    game::Battle::IAIRegistry& ai = battle.ai();
    // The count is the total wanted, not the number to add: with 2 friends alive and a count of 5,
    // three are created, and with 5 or more none. It is compared as size_t, so it must not be
    // negative.
    for (size_t live = ai.LiveFriends().size(); live < size_t(count); ++live) {
        ai.CreatePig();
    }
    // The same rows the battle lines its own pigs up in.
    const Transform& t = target->transform();
    int k = 0;
    // The list is read again after the creation, so old and new pigs alike are given slots,
    // numbered from 0.
    for (Transform* pig : ai.LiveFriends()) {
        pig->SetPositionAndRotation(
            game::Battle::FriendSlot(k++, t.position(), t.forward(), t.right()), t.rotation());
    }
    if (battle.currentNode && battle.currentNode->isEnd) {
        ai.SwitchFriendsToWin();
    }
}

bool ScriptRunner::Pad(const ScriptStep& step) {
    if (!pad_) {
        // An exception from creating the pad becomes a failed step instead of escaping from
        // BeginFrame. The input system is told about a pad only once one exists.
        try {
            pad_ = std::make_unique<VirtualPad>();
        } catch (const std::exception& e) {
            Fail(step, e.what());
            return false;
        }
        InputOf(engine_).EnablePad();
    }
    // The step's kind decides how the control number is read, since axes and buttons are separate
    // SDL enumerations. For a button, any value other than 0 means down.
    if (step.kind == ScriptStep::Kind::PadAxis) {
        pad_->SetAxis(static_cast<SDL_GameControllerAxis>(step.control), step.value);
    } else {
        pad_->SetButton(static_cast<SDL_GameControllerButton>(step.control), step.value != 0);
    }
    return true;
}

// The logged step number counts from 1. Setting exitCode_ ends the run, so the finger is lifted
// here: BeginFrame will not step it again. Callers must still return by themselves.
void ScriptRunner::Fail(const ScriptStep& step, const std::string& why) {
    log::Error("script {}: step {} {} failed: {}", script_.file, next_ + 1, step.text, why);
    finger_.Release();
    exitCode_ = 1;
}

}  // namespace rg::app
