#pragma once
// A sound that repeats while its component is enabled: a vehicle's engine, a helicopter's rotor.
#include <cstdint>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg::game {

class LoopingSound : public Component {
    RG_COMPONENT(LoopingSound)
  public:
    /// Name of the sound ("engine", "rotor", or any clip of the audio output).
    std::string clip = "engine";
    /// Loudness factor on top of the sound's own (0..1).
    float volume = 1.0f;
    /// Change the loudness while it plays.
    void SetVolume(float v);
    /// Return whether the loop is sounding (or counted, without a device).
    bool playing() const { return voice_ != 0; }

  protected:
    void OnEnable() override;
    /// Follow the source: pan and attenuate the loop for the main camera.
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Stop();
    float TableVolume() const;
    uint64_t voice_ = 0;
};

}  // namespace rg::game
