/*
 * Turns haptic kinds into rumble on a game controller and counts each request. Pulse counts first,
 * then asks Controller for a pad, which starts SDL's controller support on first use and reopens a
 * pad when needed. With no pad, only the counts change.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rg {

Haptics::Haptics() = default;

Haptics::~Haptics() {
    // The pad must be closed before its subsystem shuts down.
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Adds the system to the engine on first use, so callers need not register it.
Haptics& Haptics::Of(Engine& engine) {
    if (auto* haptics = engine.GetSystem<Haptics>()) {
        return *haptics;
    }
    return engine.AddSystem(std::make_unique<Haptics>());
}

HapticPulse Haptics::PulseOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Light:
            return {0x2000, 0x6000, 40};
        case HapticKind::Medium:
            return {0x8000, 0xA000, 80};
        case HapticKind::Vibrate:
            return {0xFFFF, 0xFFFF, 400};
    }
    return {};
}

void Haptics::Pulse(HapticKind kind) {
    ++counts_[static_cast<size_t>(kind)];
    if (_SDL_GameController* pad = Controller()) {
        HapticPulse p = PulseOf(kind);
        // SDL returns 0 when the pad accepts the rumble, so rumbled_ can lag behind the counts.
        if (SDL_GameControllerRumble(pad, p.lowFrequency, p.highFrequency, p.milliseconds) == 0) {
            ++rumbled_;
        }
    }
}

HapticCounts Haptics::counts() const {
    return {count(HapticKind::Light), count(HapticKind::Medium), count(HapticKind::Vibrate)};
}

_SDL_GameController* Haptics::Controller() {
    // A failed start is remembered, so it is tried and logged once.
    if (sdlFailed_) {
        return nullptr;
    }
    if (!sdlStarted_) {
        // Started on the first pulse, so runs that never pulse never touch the devices.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            sdlFailed_ = true;
            log::Info("haptics off: no game-controller support ({})", SDL_GetError());
            return nullptr;
        }
        sdlStarted_ = true;
    }
    // An unplugged pad is closed here, and the search below looks for another within the same
    // call.
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (!controller_) {
        // Without an event loop running (headless runs), SDL only sees devices plugged in since
        // its last update when asked to look.
        SDL_JoystickUpdate();
        // Stops at the first pad that opens; one that fails leaves null and the search goes on.
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
            if (SDL_IsGameController(i)) {
                controller_ = SDL_GameControllerOpen(i);
            }
        }
    }
    return controller_;
}

}  // namespace rg
