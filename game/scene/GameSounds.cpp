/*
 * Synthesises the fight's effects from layered tones and noise and plays them by name. A sound is
 * a row of kSounds, which says how it plays, plus a maker function that Make finds under the same
 * name. AddGameSounds has to register the recipes with the Audio system before anything can be
 * heard; a recipe runs MakeGameSound, which calls the maker and finishes its buffer into a clip.
 * PlaySound and PlaySoundAt both go through Play, which joins the row's volume and time rule with
 * the registered clip and, for a placed sound, the pan and gain found from the main camera.
 */
#include "game/scene/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/SoundSynth.h"
#include "engine/render/Camera.h"
#include "game/scene/SoundPlacement.h"

namespace rg::game {

namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Noise;
using synth::Tone;
using synth::Wave;

// Values run in the order name, volume, maxVoices, followsTime, loop, seconds. The seconds must
// match the length the maker produces, because the audio system is given this number without the
// clip having been made. A new row also needs an entry of the same name in Make's table, or its
// clip comes out empty. The two looping rows say 1.0 although their makers fill 1.05 s, since
// MakeLoop uses up the other 0.05.
constexpr std::array kSounds{
    GameSound{"rifle_shot", 0.9f, 3, true, false, 0.55},
    GameSound{"gatling_spin", 0.45f, 1, true, false, 0.55},
    GameSound{"gatling_shot", 0.45f, 4, true, false, 0.13},
    GameSound{"rocket_launch", 0.85f, 2, true, false, 1.1},
    GameSound{"hit_body", 0.6f, 4, true, false, 0.16},
    GameSound{"hit_metal", 0.5f, 3, true, false, 0.4},
    GameSound{"hit_wall", 0.5f, 3, true, false, 0.22},
    GameSound{"explosion", 1.0f, 3, true, false, 2.0},
    GameSound{"death", 0.6f, 3, true, false, 0.6},
    GameSound{"hurt", 0.8f, 1, false, false, 0.4},
    GameSound{"reload_start", 0.6f, 1, false, false, 0.25},
    GameSound{"reload_end", 0.6f, 1, false, false, 0.3},
    GameSound{"sniper_aim", 0.55f, 2, false, false, 0.4},
    GameSound{"engine", 0.35f, 0, false, true, 1.0},
    GameSound{"rotor", 0.4f, 0, false, true, 1.0},
    GameSound{"crash", 0.9f, 2, true, false, 1.3},
    GameSound{"slowmo", 0.7f, 1, false, false, 1.3},
    GameSound{"box_open", 0.7f, 1, false, false, 0.8},
    GameSound{"enemy_shot", 0.75f, 3, true, false, 0.5},
    GameSound{"deny", 0.6f, 1, false, false, 0.3},
};

// A sharp crack over a low thump, with a short rolling tail.
Buffer RifleShot() {
    // The three layers start together and last 0.06, 0.18 and 0.5 s, so the crack gives way to the
    // thump and the roll is left alone at the end. As in the other recipes, no layer runs past the
    // length of the buffer.
    Buffer b(0.55);
    b.Add(Noise{.length = 0.06, .gain = 1.0, .env = {0.0005, 0.002, 70}, .highpassHz = 1800});
    b.Add(Noise{.length = 0.5,
                .gain = 0.7,
                .env = {0.001, 0.01, 9},
                .lowpassFrom = 2500,
                .lowpassTo = 500,
                .seed = 7});
    b.Add(Tone{.length = 0.18, .hzFrom = 140, .hzTo = 55, .gain = 0.8, .env = {0.001, 0, 22}});
    return b;
}

// An enemy's rifle further off: a duller crack with a longer roll than the player's own.
Buffer EnemyShot() {
    // Built from the same three layers as RifleShot with the bands moved down: the crack's
    // high-pass sits at 900 Hz instead of 1800, and the roll's low-pass sweeps from 1600 to 300 Hz
    // instead of 2500 to 500. Keep that gap if either is retuned, so the two shots can be told
    // apart.
    Buffer b(0.5);
    b.Add(Noise{.length = 0.05, .gain = 0.8, .env = {0.0008, 0.002, 60}, .highpassHz = 900});
    b.Add(Noise{.length = 0.48,
                .gain = 0.75,
                .env = {0.002, 0.015, 7},
                .lowpassFrom = 1600,
                .lowpassTo = 300,
                .seed = 11});
    b.Add(Tone{.length = 0.15, .hzFrom = 110, .hzTo = 50, .gain = 0.6, .env = {0.001, 0, 20}});
    return b;
}

// The barrels winding up: a rising whine over a rattle that speeds up.
Buffer GatlingSpin() {
    Buffer b(0.55);
    b.Add(Tone{.length = 0.55,
               .hzFrom = 260,
               .hzTo = 1250,
               .gain = 0.35,
               .env = {0.08, 0.47, 0},
               .wave = Wave::Saw,
               .lowpassHz = 3000,
               .vibratoHz = 30,
               .vibratoDepth = 0.01});
    // Starts and ends at twice the frequency of the saw above, so it stays an octave over it;
    // change both sweeps together.
    b.Add(Tone{.length = 0.55,
               .hzFrom = 520,
               .hzTo = 2500,
               .gain = 0.12,
               .env = {0.1, 0.45, 0},
               .lowpassHz = 4000});
    // The 38 Hz chop itself is steady; the sense of gathering speed comes from the low-pass
    // opening from 1500 to 5000 Hz.
    b.Add(Noise{.length = 0.55,
                .gain = 0.35,
                .env = {0.05, 0.5, 0},
                .lowpassFrom = 1500,
                .lowpassTo = 5000,
                .amHz = 38,
                .amDepth = 0.8,
                .amSharpness = 4,
                .seed = 3});
    return b;
}

// One round of a fast burst: short, punchy, with little tail so a stream stays clear.
Buffer GatlingShot() {
    // The table allows four voices of this clip, so at normal pitch rounds can overlap in full up
    // to about 30 a second (4 / 0.13). A longer tail would lower that rate.
    Buffer b(0.13);
    b.Add(Noise{.length = 0.13,
                .gain = 1.0,
                .env = {0.0005, 0.004, 42},
                .lowpassFrom = 5000,
                .lowpassTo = 1200,
                .highpassHz = 250,
                .seed = 11});
    b.Add(Tone{.length = 0.09, .hzFrom = 190, .hzTo = 80, .gain = 0.7, .env = {0.0008, 0, 45}});
    return b;
}

// A thump, then the motor's roaring hiss that opens up and trails off.
Buffer RocketLaunch() {
    Buffer b(1.1);
    b.Add(Tone{.length = 0.25, .hzFrom = 95, .hzTo = 40, .gain = 0.9, .env = {0.002, 0, 14}});
    b.Add(Noise{.length = 1.1,
                .gain = 0.9,
                .env = {0.04, 0.15, 3.2},
                .lowpassFrom = 600,
                .lowpassTo = 3500,
                .highpassHz = 120,
                .seed = 5});
    // This hiss moves against the roar above: its low-pass falls from 6000 to 2000 Hz and ends
    // below its own 2500 Hz high-pass, so the band closes and the hiss thins out while the roar is
    // still opening up.
    b.Add(Noise{.start = 0.02,
                .length = 1.0,
                .gain = 0.4,
                .env = {0.2, 0.1, 2.5},
                .lowpassFrom = 6000,
                .lowpassTo = 2000,
                .highpassHz = 2500,
                .seed = 9});
    return b;
}

// A dull, soft thud.
Buffer HitBody() {
    Buffer b(0.16);
    b.Add(Tone{.length = 0.14, .hzFrom = 170, .hzTo = 70, .gain = 0.9, .env = {0.001, 0, 28}});
    b.Add(
        Noise{.length = 0.12, .gain = 0.6, .env = {0.001, 0, 40}, .lowpassFrom = 700, .seed = 13});
    return b;
}

// A bright ping of a few clashing partials over a click.
Buffer HitMetal() {
    Buffer b(0.4);
    b.Add(Noise{
        .length = 0.02, .gain = 0.7, .env = {0.0003, 0, 160}, .highpassHz = 3000, .seed = 17});
    // The frequencies are not multiples of one another, which makes the ring sound like struck
    // metal rather than a musical note.
    for (auto [hz, gain] : {std::pair{2140.0, 0.5}, {3390.0, 0.35}, {5210.0, 0.2}, {1270.0, 0.2}}) {
        // Each partial sags by half a percent, 2140 Hz ending near 2129. The last envelope value
        // grows with pitch, from about 12.6 at 1270 Hz to 17.5 at 5210 Hz, so the partials do not
        // share one envelope.
        b.Add(Tone{.length = 0.4,
                   .hzFrom = hz,
                   .hzTo = hz * 0.995,
                   .gain = gain,
                   .env = {0.0005, 0, 11 + hz / 800}});
    }
    return b;
}

// A gritty chip of stone: a band of noise with a tiny crumble after it.
Buffer HitWall() {
    Buffer b(0.22);
    b.Add(Noise{.length = 0.12,
                .gain = 1.0,
                .env = {0.0005, 0, 35},
                .lowpassFrom = 3500,
                .highpassHz = 600,
                .seed = 19});
    // Begins at 0.03 s, while the first chip is still sounding, and runs 0.19 s to the exact end
    // of the 0.22 s buffer. Lengthening it means lengthening the buffer and the table's seconds
    // too.
    b.Add(Noise{.start = 0.03,
                .length = 0.19,
                .gain = 0.35,
                .env = {0.005, 0, 18},
                .lowpassFrom = 2500,
                .highpassHz = 900,
                .amHz = 55,
                .amDepth = 0.9,
                .amSharpness = 6,
                .seed = 23});
    b.Add(Tone{.length = 0.06, .hzFrom = 300, .hzTo = 150, .gain = 0.3, .env = {0.001, 0, 50}});
    return b;
}

// A deep boom that rolls on, with a crackle on top.
Buffer Explosion() {
    Buffer b(2.0);
    b.Add(Tone{.length = 0.9, .hzFrom = 62, .hzTo = 28, .gain = 1.0, .env = {0.004, 0.03, 4.5}});
    b.Add(Noise{.length = 2.0,
                .gain = 1.1,
                .env = {0.003, 0.05, 2.3},
                .lowpassFrom = 1800,
                .lowpassTo = 180,
                .seed = 29});
    // The crackle covers only the first 0.7 s; after the boom's tone ends at 0.9 s, the darkening
    // noise carries the rest alone.
    b.Add(Noise{.length = 0.7,
                .gain = 0.5,
                .env = {0.001, 0.02, 6},
                .highpassHz = 2500,
                .amHz = 23,
                .amDepth = 0.9,
                .amSharpness = 8,
                .seed = 31});
    return b;
}

// A short falling grunt and the body hitting the floor.
Buffer Death() {
    Buffer b(0.6);
    b.Add(Tone{.length = 0.3,
               .hzFrom = 210,
               .hzTo = 120,
               .gain = 0.5,
               .env = {0.01, 0.05, 8},
               .wave = Wave::Saw,
               .lowpassHz = 900,
               .vibratoHz = 24,
               .vibratoDepth = 0.03});
    // The fall's thud and its noise share the start 0.28, just before the grunt ends at 0.3, so
    // there is no gap between voice and impact. Move both starts together or the impact splits in
    // two.
    b.Add(Tone{.start = 0.28,
               .length = 0.2,
               .hzFrom = 110,
               .hzTo = 50,
               .gain = 0.7,
               .env = {0.002, 0, 20}});
    b.Add(Noise{.start = 0.28,
                .length = 0.25,
                .gain = 0.5,
                .env = {0.002, 0, 22},
                .lowpassFrom = 600,
                .seed = 37});
    return b;
}

// The player taking a hit: a hard knock and a harsh falling tone.
Buffer Hurt() {
    Buffer b(0.4);
    b.Add(Tone{.length = 0.18, .hzFrom = 120, .hzTo = 50, .gain = 0.9, .env = {0.001, 0, 18}});
    b.Add(
        Noise{.length = 0.1, .gain = 0.6, .env = {0.001, 0, 35}, .lowpassFrom = 2000, .seed = 41});
    // The low-pass at 1500 Hz takes the edge off the square wave's upper harmonics, and the low
    // gain keeps this tone under the knock.
    b.Add(Tone{.length = 0.35,
               .hzFrom = 620,
               .hzTo = 260,
               .gain = 0.25,
               .env = {0.005, 0.05, 7},
               .wave = Wave::Square,
               .lowpassHz = 1500});
    return b;
}

// A metallic click.
void Click(Buffer& b, double at, double hz, double gain, uint32_t seed) {
    // Adds to the caller's buffer instead of returning one, so a recipe can place several clicks.
    // The noise gives the snap and the quieter tone its pitch: a gain of 0.8 puts the tone at
    // 0.32. The tone is the longer layer, so the buffer needs 0.06 s after `at`.
    b.Add(Noise{.start = at,
                .length = 0.03,
                .gain = gain,
                .env = {0.0003, 0, 120},
                .highpassHz = 1500,
                .seed = seed});
    b.Add(Tone{.start = at,
               .length = 0.06,
               .hzFrom = hz,
               .hzTo = hz,
               .gain = gain * 0.4,
               .env = {0.0005, 0, 60}});
}

// The magazine coming out: click, slide.
Buffer ReloadStart() {
    Buffer b(0.25);
    Click(b, 0.0, 2400, 0.8, 43);
    // The slide runs from 0.05 to 0.17 s and so reaches under the second click at 0.15, which
    // joins the two into one movement.
    b.Add(Noise{.start = 0.05,
                .length = 0.12,
                .gain = 0.25,
                .env = {0.02, 0.03, 20},
                .lowpassFrom = 3000,
                .highpassHz = 800,
                .seed = 47});
    Click(b, 0.15, 1800, 0.6, 53);
    return b;
}

// The new magazine seating and the bolt closing: a solid clack-clack.
// Two short low buzzes: "not possible".
Buffer Deny() {
    Buffer b(0.3);
    // Each buzz lasts 0.1 s, so the second start at 0.13 leaves a gap of 0.03 s; without it the
    // two would merge into one long tone.
    for (const double start : {0.0, 0.13}) {
        b.Add(Tone{.start = start,
                   .length = 0.1,
                   .hzFrom = 190,
                   .hzTo = 170,
                   .gain = 0.45,
                   .env = {0.003, 0.02, 30},
                   .wave = Wave::Square,
                   .lowpassHz = 1400});
    }
    return b;
}

// The first click has a low knock under it, falling from 260 to 180 Hz, which gives it weight. The
// knock is over at 0.08 s, so the second click at 0.12 s stands clear, higher and louder than the
// first.
Buffer ReloadEnd() {
    Buffer b(0.3);
    Click(b, 0.0, 1500, 0.7, 59);
    b.Add(Tone{.start = 0.0,
               .length = 0.08,
               .hzFrom = 260,
               .hzTo = 180,
               .gain = 0.4,
               .env = {0.001, 0, 40}});
    Click(b, 0.12, 2600, 0.9, 61);
    return b;
}

// A sniper taking aim: two sharp high beeps.
Buffer SniperAim() {
    Buffer b(0.4);
    // The beeps fill 0 to 0.1 s and 0.16 to 0.26 s; the rest of the 0.4 s buffer is silence.
    for (double at : {0.0, 0.16}) {
        b.Add(Tone{.start = at,
                   .length = 0.1,
                   .hzFrom = 1760,
                   .hzTo = 1760,
                   .gain = 0.6,
                   .env = {0.003, 0.06, 20},
                   .wave = Wave::Triangle});
    }
    return b;
}

// A running motor: low pulses with a growl, seamless when looped.
Buffer EngineHum() {
    Buffer b(1.05);
    // 55 Hz and its multiples fit whole cycles into the second the loop keeps.
    b.Add(Tone{.length = 1.05,
               .hzFrom = 55,
               .hzTo = 55,
               .gain = 0.6,
               .env = {0, 0, 0},
               .wave = Wave::Saw,
               .lowpassHz = 400,
               .amHz = 27.5,
               .amDepth = 0.5});
    b.Add(Tone{.length = 1.05,
               .hzFrom = 110,
               .hzTo = 110,
               .gain = 0.25,
               .env = {0, 0, 0},
               .wave = Wave::Square,
               .lowpassHz = 600});
    b.Add(Noise{.length = 1.05,
                .gain = 0.3,
                .env = {0, 0, 0},
                .lowpassFrom = 500,
                .amHz = 27.5,
                .amDepth = 0.7,
                .amSharpness = 3,
                .seed = 67});
    // The layers were made 0.05 s longer than the loop to give this step material for the seam;
    // 1.05 less 0.05 leaves the 1.0 s in the table. The buffer, the layers' lengths and this value
    // have to change together.
    b.MakeLoop(0.05);
    return b;
}

// Rotor blades: broad chops of air, six a second, seamless when looped.
Buffer RotorChop() {
    Buffer b(1.05);
    // The wash and the low tone both pulse at 6 Hz so that they beat as one rotor. The rates used
    // here (6, 36 and 220 Hz) are whole numbers, so each completes whole cycles in the one-second
    // loop; a fractional rate would break off mid-cycle at the seam.
    b.Add(Noise{.length = 1.05,
                .gain = 1.0,
                .env = {0, 0, 0},
                .lowpassFrom = 700,
                .highpassHz = 60,
                .amHz = 6,
                .amDepth = 0.95,
                .amSharpness = 5,
                .seed = 71});
    b.Add(Tone{.length = 1.05,
               .hzFrom = 36,
               .hzTo = 36,
               .gain = 0.5,
               .env = {0, 0, 0},
               .amHz = 6,
               .amDepth = 0.8});
    b.Add(Tone{.length = 1.05,
               .hzFrom = 220,
               .hzTo = 220,
               .gain = 0.05,
               .env = {0, 0, 0},
               .wave = Wave::Saw,
               .lowpassHz = 1200});
    b.MakeLoop(0.05);
    return b;
}

// A vehicle smashing: a heavy hit, crunching metal, parts clattering down.
Buffer Crash() {
    Buffer b(1.3);
    b.Add(Tone{.length = 0.4, .hzFrom = 80, .hzTo = 35, .gain = 1.0, .env = {0.002, 0, 8}});
    b.Add(Noise{.length = 0.9,
                .gain = 0.9,
                .env = {0.002, 0.03, 5},
                .lowpassFrom = 4000,
                .lowpassTo = 800,
                .seed = 73});
    for (auto [hz, gain] : {std::pair{870.0, 0.3}, {1330.0, 0.25}, {2210.0, 0.2}, {640.0, 0.25}}) {
        b.Add(Tone{.length = 0.8,
                   .hzFrom = hz,
                   .hzTo = hz * 0.97,
                   .gain = gain,
                   .env = {0.001, 0, 6},
                   .amHz = 19,
                   .amDepth = 0.4});
    }
    uint32_t seed = 79;
    // The spacing is uneven, with gaps of 0.15, 0.11, 0.16 and 0.19 s, so the parts seem to fall
    // at random instead of in rhythm. Raising the seed for each hit gives it noise of its own;
    // with one seed the same sample would be heard five times.
    for (double at : {0.32, 0.47, 0.58, 0.74, 0.93}) {
        b.Add(Noise{.start = at,
                    .length = 0.08,
                    .gain = 0.35,
                    .env = {0.0005, 0, 50},
                    .highpassHz = 2000,
                    .seed = seed++});
    }
    return b;
}

// Time slowing down: a deep whoosh that sinks.
Buffer SlowMo() {
    Buffer b(1.3);
    // The table leaves this sound out of time following, so its fall comes from these sweeps alone
    // and is not pitched down a second time by the slow motion it accompanies.
    b.Add(Noise{.length = 1.3,
                .gain = 1.0,
                .env = {0.15, 0.2, 2.2},
                .lowpassFrom = 3500,
                .lowpassTo = 250,
                .highpassHz = 80,
                .seed = 83});
    b.Add(Tone{.length = 1.2,
               .hzFrom = 320,
               .hzTo = 70,
               .gain = 0.4,
               .env = {0.1, 0.2, 2.5},
               .vibratoHz = 5,
               .vibratoDepth = 0.02});
    return b;
}

// The reward box opening: a wooden knock, then a sparkling rise.
Buffer BoxOpen() {
    Buffer b(0.8);
    b.Add(Tone{.length = 0.12, .hzFrom = 240, .hzTo = 160, .gain = 0.6, .env = {0.001, 0, 30}});
    b.Add(
        Noise{.length = 0.06, .gain = 0.4, .env = {0.001, 0, 60}, .lowpassFrom = 1500, .seed = 89});
    double at = 0.1;
    // Notes start 0.07 s apart but ring for 0.45 s, so they pile up into a chord whose top note is
    // an octave above the first. The last starts at 0.31 s and ends at 0.76, inside the 0.8 s
    // buffer; a fifth note would not fit.
    for (double hz : {1046.5, 1318.5, 1568.0, 2093.0}) {
        b.Add(Tone{.start = at,
                   .length = 0.45,
                   .hzFrom = hz,
                   .hzTo = hz,
                   .gain = 0.25,
                   .env = {0.003, 0.02, 7}});
        at += 0.07;
    }
    return b;
}

// Runs the maker listed under `name`, building the samples anew on each call. A name without a
// maker yields a buffer of zero length, with no warning.
Buffer Make(std::string_view name) {
    using Maker = Buffer (*)();
    static constexpr std::pair<std::string_view, Maker> kMakers[] = {
        {"rifle_shot", RifleShot},
        {"gatling_spin", GatlingSpin},
        {"gatling_shot", GatlingShot},
        {"rocket_launch", RocketLaunch},
        {"hit_body", HitBody},
        {"hit_metal", HitMetal},
        {"hit_wall", HitWall},
        {"explosion", Explosion},
        {"death", Death},
        {"hurt", Hurt},
        {"reload_start", ReloadStart},
        {"reload_end", ReloadEnd},
        {"sniper_aim", SniperAim},
        {"engine", EngineHum},
        {"rotor", RotorChop},
        {"crash", Crash},
        {"slowmo", SlowMo},
        {"box_open", BoxOpen},
        {"enemy_shot", EnemyShot},
        {"deny", Deny},
    };
    for (const auto& [n, make] : kMakers) {
        if (n == name) {
            return make();
        }
    }
    return Buffer(0);
}

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// unknown name.
const GameSound* FindSound(std::string_view name) {
    for (const GameSound& s : kSounds) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

void WarnOnce(std::string_view name, std::string_view why) {
    static std::set<std::string, std::less<>> warned;
    // The insertion succeeds only the first time a name is seen, so a sound asked for every frame
    // logs one line. The reason is not part of the key: a name already reported for one cause
    // stays quiet about another.
    if (warned.insert(std::string(name)).second) {
        log::Warn("sound \"{}\" not played: {}", name, why);
    }
}

}  // namespace

// The span views the constant table itself, so callers may keep it.
std::span<const GameSound> GameSounds() {
    return kSounds;
}

AudioClip MakeGameSound(const GameSound& sound) {
    // Loud enough to carry, with headroom so a few overlapping voices do not clip.
    AudioClip clip = Make(sound.name).Finish(std::string(sound.name), 0.7, sound.loop);
    // Finish is given only the name, level and loop flag, so the voice limit has to be copied from
    // the table here.
    clip.maxVoices = sound.maxVoices;
    return clip;
}

void AddGameSounds(Audio& audio) {
    // Each clip is a pure function of its recipe. With a sound device every one is made on its
    // own thread while the game goes on (taken in once made, or waited for when first played);
    // without one nothing is made at all, only the lengths are kept.
    for (const GameSound& s : kSounds) {
        // The recipe may run long after this loop has ended, and on another thread. Capturing `s`
        // by reference still holds because it refers to an element of the static table, not to a
        // copy local to the loop.
        audio.AddRecipe(
            {std::string(s.name), s.seconds, s.maxVoices, [&s] { return MakeGameSound(s); }});
    }
}

float PitchForTimeScale(double timeScale) {
    // Pitch falls more gently than time does: a scale of 0.2 gives 0.64, and a full stop still
    // gives 0.55. Scales above 1 are held at pitch 1, so fast time does not raise it.
    return static_cast<float>(std::clamp(0.55 + 0.45 * timeScale, 0.55, 1.0));
}

namespace {

// Common path of both public calls; a null `position` means the sound has no place in the world.
// The checks run in order: with no engine or audio system it returns silently, and only after that
// does a missing row or clip count as worth a warning.
void Play(std::string_view name, float volume, const Vec3* position) {
    Engine* engine = Engine::TryCurrent();
    Audio* audio = engine ? engine->GetSystem<Audio>() : nullptr;
    if (!audio) {
        return;
    }
    const GameSound* sound = FindSound(name);
    const AudioClip* clip = audio->FindClip(name);
    if (!sound || !clip) {
        WarnOnce(name, sound ? "its clip was never added" : "no such sound");
        return;
    }
    // The pitch is read from the time scale once, at the start, so this call does not adjust a
    // sound already playing when slow motion begins or ends.
    PlayOptions options{
        .volume = sound->volume * volume,
        .pitch = sound->followsTime ? PitchForTimeScale(engine->timeScale()) : 1.0f};
    if (position) {
        // Marked as placed even when there is no main camera; pan and gain then keep their
        // defaults.
        options.placed = true;
        if (const Camera* listener = Camera::Main()) {
            const SoundPlacement placed = PlaceSound(listener->transform(), *position);
            options.pan = placed.pan;
            options.gain = placed.gain;
        }
    }
    audio->PlayOneShot(*clip, options);
}

}  // namespace

void PlaySound(std::string_view name, float volume) {
    Play(name, volume, nullptr);
}

// The position is read before the call returns, so a temporary will do, and the sound does not
// follow a source that moves afterwards.
void PlaySoundAt(std::string_view name, const Vec3& position, float volume) {
    Play(name, volume, &position);
}

}  // namespace rg::game
