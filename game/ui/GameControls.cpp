/*
 * Polls the input devices once a frame and turns them into the calls a touch on the battle HUD
 * would cause: weapon button clicks, view drags and a held shot. OnFrame sets the pointer capture
 * first, then stops if the game is paused, releases the gun if no fight is on screen, and
 * otherwise runs PickWeapons, Turn and Fire. The holding flags carry over between frames, so Fire
 * can tell a new press from a continued one and LetGo can end a hold the player never released.
 */
#include "game/ui/GameControls.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputNames.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/ui/PauseControl.h"
#include "game/ui/PlayUI.h"
#include "game/ui/UIController.h"
#include "game/weapons/GunBase.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(GameControls, "GameControls") {}

namespace {

// Falls back to default bindings while no PauseControl is live, so callers need no null check.
const InputSettings& Settings() {
    static const InputSettings kDefaults;
    const PauseControl* pause = PauseControl::Instance();
    return pause ? pause->settings().input : kDefaults;
}

// Null when there is no current window or when it is some other window, which OnFrame takes as no
// fight.
PlayUI* FightOnScreen() {
    UIBase* current = UIController::Instance().currentWin.get();
    return dynamic_cast<PlayUI*>(current);
}

// A key may pick just what a tap could: the button must be active and accept clicks, and the item
// must have a gun.
bool Clickable(const WeaponSelectItem& item) {
    const Button* button = item.select.get();
    return button && button->gameObject().activeInHierarchy() && button->acceptsClicks() &&
           item.gun();
}

}  // namespace

bool GameControls::PadHeld(const Input& input, const ControlBinding& binding, bool wasHeld) {
    if (binding.pad.empty()) {
        return false;
    }
    if (const auto button = PadButtonNamed(binding.pad)) {
        return input.padHeld(*button);
    }
    if (const auto axis = PadAxisNamed(binding.pad)) {
        // Two marks stop a trigger resting near one of them from flickering: at 0.4 it stays held
        // if it was held, but does not start a hold.
        return input.padAxis(*axis) >= (wasHeld ? kTriggerUp : kTriggerDown);
    }
    return false;
}

bool GameControls::Pressed(const Input& input, const ControlBinding& binding) {
    if (binding.key != Key{} && input.GetKeyDown(binding.key)) {
        return true;
    }
    // A pad name that is no button gives no press here, so such a binding answers to its key
    // alone.
    const auto button = binding.pad.empty() ? std::nullopt : PadButtonNamed(binding.pad);
    return button && input.GetPadButtonDown(*button);
}

void GameControls::OnFrame() {
    Input* input = engine().GetSystem<Input>();
    if (!input) {
        return;
    }
    const InputSettings& settings = Settings();
    PlayUI* hud = FightOnScreen();
    const bool fighting = hud && Player::Instance();
    // Set before the pause check below, so that pausing frees the pointer.
    input->SetPointerCaptured(fighting && !engine().paused() &&
                              settings.aimMode == AimMode::Desktop);
    if (engine().paused()) {
        return;  // a hold stays as it was, as a finger's does
    }
    if (!fighting) {
        LetGo();
        return;
    }
    PickWeapons(*input, settings, *hud);
    Turn(*input, settings);
    Fire(*input, settings);
}

void GameControls::OnDestroy() {
    if (Input* input = engine().GetSystem<Input>()) {
        input->SetPointerCaptured(false);
    }
}

void GameControls::PickWeapons(const Input& input, const InputSettings& settings, PlayUI& hud) {
    const std::array<WeaponSelectItem*, 3> items{&hud.weaponA, &hud.weaponB, &hud.weaponC};
    int pick = -1;
    const ControlAction direct[] = {ControlAction::Rifle, ControlAction::Gatling,
                                    ControlAction::Rocket};
    for (int i = 0; i < 3; ++i) {
        // With several direct keys down in one frame the last in the list wins: Rifle and Rocket
        // together pick Rocket.
        if (Pressed(input, settings.binding(direct[i]))) {
            pick = i;
        }
    }
    const bool next = Pressed(input, settings.binding(ControlAction::NextWeapon));
    const bool previous = Pressed(input, settings.binding(ControlAction::PreviousWeapon));
    // A direct pick takes precedence, and next and previous pressed together cancel out.
    if (pick < 0 && next != previous) {
        // Along the buttons from the one in hand, to the next one that takes a click.
        const Player* player = Player::Instance();
        const GunBase* current =
            player && player->playerFire ? player->playerFire->currentGun : nullptr;
        int at = 0;
        for (int i = 0; i < 3; ++i) {
            if (current && items[static_cast<size_t>(i)]->type == current->Type()) {
                at = i;
            }
        }
        for (int step = 1; step < 3 && pick < 0; ++step) {
            // Adding 3 - step walks backwards without a negative remainder: from 0, previous tries
            // 2 and then 1. Two steps cover both other weapons and never come back to the starting
            // one.
            const int i = (at + (next ? step : 3 - step)) % 3;
            if (Clickable(*items[static_cast<size_t>(i)])) {
                pick = i;
            }
        }
    }
    if (pick >= 0 && Clickable(*items[static_cast<size_t>(pick)])) {
        // The same as a tap on the button, its sound included.
        items[static_cast<size_t>(pick)]->select.get()->onClick();
    }
}

void GameControls::Turn(const Input& input, const InputSettings& settings) {
    Player* player = Player::Instance();
    PlayerViewMove* view = player ? player->playerViewMove.get() : nullptr;
    if (!view) {
        return;
    }
    // Unscaled time keeps the turning speed the same in slow motion.
    const float seconds = static_cast<float>(engine().time().unscaledDeltaTime);
    Vec2 drag(0, 0);
    if (settings.aimMode == AimMode::Desktop) {
        // The mouse delta is already a distance for this frame, so it is not multiplied by the
        // seconds as the key rate is.
        drag += input.lookDelta() * settings.mouseSensitivity;
    }
    // SDL's stick y points down; the drag's y points up.
    const Vec2 stick(input.padAxis(SDL_CONTROLLER_AXIS_RIGHTX),
                     -input.padAxis(SDL_CONTROLLER_AXIS_RIGHTY));
    drag += stick_.Step(stick, seconds, settings.stickSensitivity);
    // Passing false for wasHeld means an axis bound to a turn has to stay at 0.5 or more; the
    // lower release mark is not used here.
    const auto held = [&](ControlAction a) {
        const ControlBinding& b = settings.binding(a);
        return (b.key != Key{} && input.keyHeld(b.key)) || PadHeld(input, b, false);
    };
    const Vec2 keys(float(held(ControlAction::TurnRight)) - float(held(ControlAction::TurnLeft)),
                    float(held(ControlAction::TurnUp)) - float(held(ControlAction::TurnDown)));
    // Opposite keys cancel to 0. One key at 60 frames a second adds 90 / 60 = 1.5 pixels a frame.
    drag += keys * kKeyTurnPixelsPerSecond * seconds;
    // Applied to the sum, so mouse, stick and keys are all inverted alike.
    if (settings.invertY) {
        drag.y = -drag.y;
    }
    if (drag != Vec2(0, 0)) {
        view->Look(drag);
    }
}

void GameControls::Fire(const Input& input, const InputSettings& settings) {
    Player* player = Player::Instance();
    PlayerFire* fire = player ? player->playerFire.get() : nullptr;
    if (!fire) {
        return;
    }
    const ControlBinding& b = settings.binding(ControlAction::Fire);
    // Remembered apart from the key, so holding the key does not lower the mark the trigger must
    // reach.
    padFireHeld_ = PadHeld(input, b, padFireHeld_);
    const bool held = padFireHeld_ || (b.key != Key{} && input.keyHeld(b.key));
    if (held && (!holding_ || !fire->isHold)) {
        // As a press on the HUD; while the gate is closed (travel) it is tried again each frame,
        // so a trigger held through the travel fires once the next fight starts.
        if (!holding_ || !fire->limitFire()) {
            fire->StartHold();
        }
        holding_ = true;
    } else if (!held && holding_) {
        holding_ = false;
        // The hold may already have ended on the gun's side, and then there is nothing to cancel.
        if (fire->isHold) {
            fire->OnCancelHold();
        }
    }
}

void GameControls::LetGo() {
    // Forgetting both flags makes a trigger still pulled at the next fight count as a new press.
    padFireHeld_ = false;
    if (!holding_) {
        return;
    }
    holding_ = false;
    const Player* player = Player::Instance();
    if (PlayerFire* fire = player ? player->playerFire.get() : nullptr; fire && fire->isHold) {
        fire->OnCancelHold();
    }
}

}  // namespace rg::game::UI
