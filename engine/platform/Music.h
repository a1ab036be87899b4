#pragma once
// Music on the mixer's own music stream: MIDI played by FluidSynth through the General MIDI
// sound font the audio output found. One track plays at a time, so a change of track fades the
// old one out and the new one in. Its loudness is the music channel's under the master volume,
// times a duck level that eases towards its target (slow motion, the pause window).
//
// Without a device or a font nothing is loaded or synthesised, but the track that would play is
// tracked all the same (a stinger ends after its length), so every run reports the same music.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/content/MidiScore.h"

struct _Mix_Music;

namespace rg {

class Audio;

class Music {
  public:
    /// Music on `audio`'s device (Audio owns it and makes it).
    explicit Music(Audio& audio);
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    /// Seconds of the fade-out of the old track and, after it, of the fade-in of the new one.
    static constexpr double kFadeSeconds = 0.6;

    /// Play `song` under `name`, over and over (`loop`) or once. The same name already playing
    /// is left alone. The old track fades out first (a stinger cuts in at once, `fadeIn` false).
    void Play(const std::string& name, std::shared_ptr<const MidiSong> song, bool loop,
              bool fadeIn = true);
    /// Fade the music out; nothing plays after.
    void Stop();
    /// Return the name of the track playing (or about to, once the old one has faded); empty
    /// when none is.
    const std::string& current() const { return name_; }
    /// Ease the music's loudness towards `level` (0..1 of the music channel).
    void SetDuck(float level) { duckTarget_ = level; }
    float duck() const { return duck_; }
    /// Return whether the music is heard at all (a device and a sound font).
    bool audible() const;
    /// Return whether the mixer is playing a track now (false while one loads or without a
    /// device).
    bool sounding() const;

    /// Step 5: start what waits for a fade to end, follow the volumes, end a finished stinger.
    void Advance(const Time& time);

  private:
    /// What a load on the worker thread gives back.
    struct Loaded {
        _Mix_Music* music = nullptr;
        std::string error;
    };
    static Loaded Load(std::shared_ptr<const MidiSong> song);
    /// Load the wanted track on a thread and fade the playing one out.
    void StartLoad();
    void StartPending();
    void ApplyVolume() const;
    void FreeAbandoned(bool wait);

    Audio& audio_;
    std::string name_;
    std::shared_ptr<const MidiSong> song_;
    bool loop_ = false;
    bool fadeIn_ = true;
    double endsAt_ = 0;  // a once-through track ends here on the music clock
    double clock_ = 0;   // real seconds since the output began (music plays on while paused)
    float duck_ = 1;
    float duckTarget_ = 1;
    bool pending_ = false;  // name_ waits for the old track to fade out (and to load)
    std::future<Loaded> loading_;
    std::shared_ptr<const MidiSong> loadingSong_;
    // Loads overtaken by a newer track, freed once they finish.
    std::vector<std::pair<std::future<Loaded>, std::shared_ptr<const MidiSong>>> abandoned_;
    _Mix_Music* playing_ = nullptr;
    std::shared_ptr<const MidiSong> playingSong_;  // the MIDI bytes the mixer reads from
};

}  // namespace rg
