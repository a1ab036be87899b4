/*
 * Turns the state of one SDL game controller into change events. Each Poll updates SDL, drops a
 * controller that has gone, looks for one if none is open, and then compares every axis and button
 * with the values kept from the poll before. Those kept values are what the receiver has been
 * told, so they change only together with an event.
 */
#include "engine/platform/GamePad.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace rg {

// The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings it back to
// -1.
float PadAxisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

GamePad::GamePad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::Info("game pad off: no game-controller support ({})", SDL_GetError());
        return;
    }
    started_ = true;
}

GamePad::~GamePad() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
    // The controller is closed first, while its subsystem is still up; the subsystem is released
    // only if this object started it.
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void GamePad::Open() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (SDL_IsGameController(i)) {
            controller_ = SDL_GameControllerOpen(i);
            if (controller_) {
                log::Info("game pad: {}", SDL_GameControllerName(controller_)
                                              ? SDL_GameControllerName(controller_)
                                              : "unnamed");
            }
        }
    }
}

void GamePad::LetGo(std::vector<InputEvent>& out) {
    // Only controls that are not at rest get an event, so the stored values must be read before
    // they are cleared below.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        if (axes_[static_cast<size_t>(a)] != 0) {
            out.push_back({InputEvent::Kind::PadAxis, 0, {}, Key::Escape, a, 0.0f});
        }
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (buttons_[static_cast<size_t>(b)]) {
            out.push_back({InputEvent::Kind::PadButton, 0, {}, Key::Escape, b, 0.0f});
        }
    }
    axes_ = {};
    buttons_ = {};
}

void GamePad::Poll(std::vector<InputEvent>& out) {
    if (!started_) {
        return;
    }
    // Without a window's event loop (headless runs) SDL only updates its devices when asked.
    SDL_GameControllerUpdate();
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
        log::Info("game pad gone");
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        // The releases go out before Open looks for another pad, so a replacement found in this
        // same call starts from rest.
        LetGo(out);
    }
    if (!controller_) {
        Open();
        if (!controller_) {
            return;
        }
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const float v = PadAxisValue(
            SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(a)));
        if (v != axes_[static_cast<size_t>(a)]) {
            axes_[static_cast<size_t>(a)] = v;
            out.push_back({InputEvent::Kind::PadAxis, 0, {}, Key::Escape, a, v});
        }
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const bool down =
            SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(b)) != 0;
        if (down != buttons_[static_cast<size_t>(b)]) {
            buttons_[static_cast<size_t>(b)] = down;
            out.push_back({InputEvent::Kind::PadButton, 0, {}, Key::Escape, b, down ? 1.0f : 0.0f});
        }
    }
}

}  // namespace rg
