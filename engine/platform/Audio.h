#pragma once
// Sound output on SDL2_mixer: one-shots on free channels, so a playing sound is never cut. With
// no sound device (or when asked to be silent) playback is counted and nothing is heard; voices
// are still tracked by the clock, so limits behave the same with and without a device.
//
// The device opens on a thread of its own, since a sound system can take a tenth of a second to
// answer (or to fail); the window does not wait for it. Until it is open, plays are counted and
// tracked as with no device, and the clips added meanwhile are loaded into the mixer once it is.
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/platform/AudioClip.h"

namespace rg {

class Music;

/// How the sound output opens.
struct AudioSettings {
    bool silent = false;  // headless runs: never open a device
    int channels = 32;    // voices that can overlap
    std::string driver;   // SDL audio driver name; empty picks SDL's default
    /// General MIDI sound font for the music; empty looks at SDL_SOUNDFONTS, then at the fonts
    /// Debian installs (kSoundFontPaths).
    std::string soundFont;
};

/// Where a sound font is looked for when none is given, in order.
inline constexpr const char* kSoundFontPaths[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

/// The volume channels a sound is played on, each with its own loudness under the master's.
enum class AudioBus { Music, Effects, Interface };

/// How a one-shot plays: its loudness, its pitch and where it sits between the speakers.
struct PlayOptions {
    float volume = 1.0f;  ///< 0..1, before the bus and the master volume
    float pitch = 1.0f;   ///< 1 = as made; 0.5 an octave down and twice as long
    AudioBus bus = AudioBus::Effects;
    /// Set for a sound with a source in the world: it is panned and attenuated, and listed
    /// among the recent placed sounds.
    bool placed = false;
    float pan = 0.0f;   ///< -1 left, 0 centre, 1 right
    float gain = 1.0f;  ///< distance attenuation, 0..1, on top of `volume`
};

/// One recent sound with a source in the world, as it was placed.
struct PlacedSound {
    std::string name;
    float pan = 0;
    float gain = 1;
};

/// A clip made only when a sound device wants its samples: its length and voice limit are known
/// beforehand, so a run without a device tracks its voices without making any sound.
struct ClipRecipe {
    std::string name;
    double seconds = 0;  ///< the made clip's length
    int maxVoices = 0;
    std::function<AudioClip()> make;
};

class Audio : public FrameSystem {
  public:
    explicit Audio(const AudioSettings& settings = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Return whether a sound device is open (false: silent counted playback), waiting for the
    /// device to finish opening.
    bool hasDevice() const;
    /// Add a clip that can be played by name; a clip of the same name is replaced.
    void AddClip(AudioClip clip);
    /// Add the game's synthesised effects ("Win", "Gold", "NormalBtn", "LevelUpBtn").
    void AddGameClips();
    /// Add a clip by its recipe. With a device it is made on another thread once the device is
    /// open (see AddClip with a future); without one only its length and limit are kept.
    void AddRecipe(ClipRecipe recipe);
    /// Add a clip still being made on another thread: it is taken in once made (looked for at
    /// every frame), or when it is first asked for, which then waits for it.
    void AddClip(std::string name, std::future<AudioClip> making);
    /// Return the clip of this name, or null.
    const AudioClip* FindClip(std::string_view name);
    /// Play a clip once on a free channel at `volume` (0..1) and `pitch` (1 = as made; 0.5 an
    /// octave down and twice as long). Returns false only when every channel is busy; silent
    /// playback always succeeds.
    bool PlayOneShot(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f);
    /// Play a clip once as `options` say (bus, pan and distance gain).
    bool PlayOneShot(const AudioClip& clip, const PlayOptions& options);
    /// Play a clip over and over until StopLoop; returns its voice id (0 when no channel was
    /// free). A loop counts as one play.
    uint64_t PlayLoop(const AudioClip& clip, float volume = 1.0f);
    /// Move a playing loop between the speakers (pan -1..1) and change its distance gain.
    void PlaceLoop(uint64_t voice, float pan, float gain);
    /// Stop a loop started by PlayLoop; unknown or stopped ids are ignored.
    void StopLoop(uint64_t voice);
    /// Change the loudness of a playing loop.
    void SetLoopVolume(uint64_t voice, float volume);

    /// Overall loudness (0..1) applied to every voice, playing or new.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// Silence every voice, playing or new (plays are still counted).
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    /// Play no one-shot and keep every loop silent while `suppressed` (a replay running ahead to
    /// its try); the game's own volume and mute stay as it set them.
    void SetSuppressed(bool suppressed);
    /// Loudness (0..1) of one volume channel, under the master volume.
    void SetBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return buses_[static_cast<int>(bus)]; }
    /// Return how loud a sound on `bus` at `volume` comes out: bus, master and mute applied.
    float Loudness(AudioBus bus, float volume) const;

    /// Return the sound font the music plays through, waiting for the device to open (unless
    /// `wait` is false: then empty while it is still opening); empty when there is no device or
    /// no usable font (said once in the log).
    std::string soundFont(bool wait = true) const;
    /// Return whether the device's opening has an outcome (at once for a silent output).
    bool deviceSettled() const;
    /// Return the music player on this output.
    Music& music() { return *music_; }
    const Music& music() const { return *music_; }
    /// Return the last sounds with a source in the world, oldest first.
    const std::deque<PlacedSound>& recentPlaced() const { return recent_; }

    /// Return the number of one-shots started since the output opened.
    uint64_t playCount() const { return playCount_; }
    /// Return the one-shots started since the output opened, by clip name.
    const std::map<std::string, uint64_t, std::less<>>& playsByClip() const { return playsByClip_; }
    /// Return the number of channels playing now (0 without a device).
    int playingCount() const;
    /// Return the voices sounding now (tracked with or without a device), of one clip or all.
    int voiceCount(std::string_view clip = {}) const;
    /// Return the most voices that sounded at once since the output opened.
    int peakVoiceCount() const { return peakVoices_; }

    /// Step 5: retire finished voices; pause every voice while the game clock is paused.
    void Advance(const Time& time) override;

  private:
    struct Loaded;
    struct Opening {
        bool open = false;
        std::string error;  // why it did not open
        std::string font;   // the sound font in use; empty: no music
        std::string fontProblem;
    };
    static std::string FindSoundFont(const AudioSettings& settings, std::string& problem);
    /// Make the recipes waiting for the device: on threads when it is open, else as lengths.
    void TakeRecipes() const;
    static Opening Open(const AudioSettings& settings);
    /// Take in the clips made by now, and wait for the one named `waitFor` if it is still being
    /// made.
    void TakeMadeClips(std::string_view waitFor);
    /// Take the opening's outcome once it is known (at once when `wait`), load the clips added
    /// meanwhile, and return whether the device is open.
    bool DeviceOpen(bool wait) const;
    struct Voice {
        uint64_t id = 0;
        std::string clip;
        int channel = -1;
        double endsAt = 0;  // on the output's clock; loops never end by themselves
        float volume = 1;
        bool loop = false;
        AudioBus bus = AudioBus::Effects;
        float pan = 0;
        float gain = 1;
    };
    Loaded* Find(const AudioClip& clip);
    Loaded& Ensure(const AudioClip& clip);
    uint64_t Start(const AudioClip& clip, const PlayOptions& given, bool loop);
    void ApplyPan(const Voice& v) const;
    void Retire();
    void ApplyVolume(const Voice& v) const;
    void StopVoice(Voice& v, int fadeMs);

    mutable std::future<Opening> opening_;  // valid until its outcome is taken
    mutable bool device_ = false;
    bool silent_ = false;
    mutable std::string font_;
    bool paused_ = false;
    bool channelsBusy_ = false;  // the last start found no free channel
    bool muted_ = false;
    bool suppressed_ = false;
    float master_ = 1;
    float buses_[3] = {1, 1, 1};
    std::deque<PlacedSound> recent_;
    double clock_ = 0;  // real seconds the output has played (stands still while paused)
    uint64_t nextVoice_ = 1;
    int peakVoices_ = 0;
    uint64_t playCount_ = 0;
    std::map<std::string, uint64_t, std::less<>> playsByClip_;
    mutable std::vector<std::unique_ptr<Loaded>> clips_;
    mutable std::vector<std::pair<std::string, std::future<AudioClip>>> making_;
    mutable std::vector<ClipRecipe> recipes_;  // waiting for the device's outcome
    std::vector<Voice> voices_;
    std::unique_ptr<Music> music_;  // made last, gone first: before the device closes
};

}  // namespace rg
