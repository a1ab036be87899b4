#pragma once
// Haptic feedback: a light impact, a medium impact and a full vibration. On a desktop a pulse
// rumbles the first connected game controller and is otherwise silent. Every pulse is counted by
// kind, controller or not, so tests and scripted-run snapshots can see what the game asked for.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/FrameSystem.h"

struct _SDL_GameController;

namespace rg {

class Engine;

/// The kinds of pulse the game asks for.
enum class HapticKind { Light, Medium, Vibrate };

/// How a kind of pulse rumbles a controller.
struct HapticPulse {
    uint16_t lowFrequency = 0;   ///< strength of the low-frequency (heavy) motor, 0..65535
    uint16_t highFrequency = 0;  ///< strength of the high-frequency (light) motor, 0..65535
    uint32_t milliseconds = 0;   ///< how long the rumble lasts
};

/// Pulse counts by kind.
struct HapticCounts {
    int light = 0;
    int medium = 0;
    int vibrate = 0;
    friend bool operator==(const HapticCounts&, const HapticCounts&) = default;
};

class Haptics : public FrameSystem {
  public:
    Haptics();
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// Return the engine's haptics, adding the service on first use.
    static Haptics& Of(Engine& engine);
    /// Return how a kind of pulse rumbles a controller.
    static HapticPulse PulseOf(HapticKind kind);

    /// A short, soft pulse (a shot).
    void LightImpact() { Pulse(HapticKind::Light); }
    /// A short, firm pulse (a blast shaking the camera).
    void MediumImpact() { Pulse(HapticKind::Medium); }
    /// A long full-strength vibration.
    void Vibrate() { Pulse(HapticKind::Vibrate); }
    /// Count a pulse of `kind` and rumble the controller, if one is connected.
    void Pulse(HapticKind kind);

    /// Return the number of pulses of `kind` since start.
    int count(HapticKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    /// Return every count.
    HapticCounts counts() const;
    /// Return the number of pulses that reached a controller.
    int rumbled() const { return rumbled_; }

  private:
    _SDL_GameController* Controller();

    std::array<int, 3> counts_{};
    int rumbled_ = 0;
    bool sdlStarted_ = false;  // our reference on SDL's game-controller subsystem
    bool sdlFailed_ = false;   // SDL could not start it; stay silent
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace rg
