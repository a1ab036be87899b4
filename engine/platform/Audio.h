#pragma once
// Sound output on SDL2_mixer: one-shots on free channels, so a playing sound is never cut. With
// no sound device (or when asked to be silent) playback is counted and nothing is heard.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/platform/AudioClip.h"

namespace rg {

/// How the sound output opens.
struct AudioSettings {
    bool silent = false;  // headless runs: never open a device
    int channels = 16;    // one-shots that can overlap
    std::string driver;   // SDL audio driver name; empty picks SDL's default
};

class Audio : public FrameSystem {
  public:
    explicit Audio(const AudioSettings& settings = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Return whether a sound device is open (false: silent counted playback).
    bool hasDevice() const { return device_; }
    /// Add a clip that can be played by name; a clip of the same name is replaced.
    void AddClip(AudioClip clip);
    /// Add the game's synthesised effects ("Win", "Gold", "NormalBtn", "LevelUpBtn").
    void AddGameClips();
    /// Return the clip of this name, or null.
    const AudioClip* FindClip(std::string_view name) const;
    /// Play a clip once on a free channel at `volume` (0..1). Returns false only when every
    /// channel is busy; silent playback always succeeds.
    bool PlayOneShot(const AudioClip& clip, float volume = 1.0f);
    /// Return the number of one-shots started since the output opened.
    uint64_t playCount() const { return playCount_; }
    /// Return the one-shots started since the output opened, by clip name.
    const std::map<std::string, uint64_t, std::less<>>& playsByClip() const { return playsByClip_; }
    /// Return the number of channels playing now (0 without a device).
    int playingCount() const;

  private:
    struct Loaded;
    Loaded* Find(const AudioClip& clip);

    bool device_ = false;
    uint64_t playCount_ = 0;
    std::map<std::string, uint64_t, std::less<>> playsByClip_;
    std::vector<std::unique_ptr<Loaded>> clips_;
};

}  // namespace rg
