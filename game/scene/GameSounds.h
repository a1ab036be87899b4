#pragma once
// The fight's sound effects, made in code at start-up, and the one call that plays them by name.
//
// Names: "rifle_shot", "gatling_spin", "gatling_shot", "rocket_launch", "hit_body", "hit_metal",
// "hit_wall", "explosion", "death", "hurt", "reload_start", "reload_end", "sniper_aim",
// "engine", "rotor", "crash", "slowmo", "box_open", "enemy_shot" (docs/engine/render.md, "Sound").
#include <span>

#include <string_view>
#include "engine/math/Types.h"
#include "engine/platform/AudioClip.h"

namespace rg {
class Audio;
}

namespace rg::game {

/// How one of the fight's sounds is made and played.
struct GameSound {
    std::string_view name;
    float volume;      ///< loudness it plays at (0..1), before the caller's own factor
    int maxVoices;     ///< copies that may sound at once (0: no limit of its own)
    bool followsTime;  ///< slow motion pitches it down
    bool loop;         ///< made to be played by LoopingSound
    double seconds;    ///< length of the made clip
};

/// Return the table of the fight's sounds.
std::span<const GameSound> GameSounds();
/// Make one sound of the table.
AudioClip MakeGameSound(const GameSound& sound);
/// Add every sound of the table to `audio` by its recipe (replacing clips of the same name).
void AddGameSounds(Audio& audio);
/// Play the named sound once at its table loudness times `volume`, pitched down in slow motion
/// when it follows time. A name the table lacks, or a missing clip, logs a warning once and
/// plays nothing; without an audio output nothing happens.
void PlaySound(std::string_view name, float volume = 1.0f);
/// Play the named sound as PlaySound does, from `position` in the world: panned by its bearing
/// from the main camera and quieter with distance (see SoundPlacement).
void PlaySoundAt(std::string_view name, const Vec3& position, float volume = 1.0f);
/// Return the pitch a time-following sound plays at under `timeScale` (1 at normal speed).
float PitchForTimeScale(double timeScale);

}  // namespace rg::game
