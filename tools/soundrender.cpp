// Writes the game's synthesised sounds as WAV files so they can be listened to and measured, the
// music (every score of content/Music) as the game plays it, and optionally a burst played
// through the real mixer (SDL's "disk" audio driver) to check that overlapping voices stay clean.
//
// The music goes through the same path as in the game: the score made into MIDI, loaded into
// the mixer's music stream, synthesised by FluidSynth with the sound font the output found, at
// the music volume's top. What the mixer hands the device is captured after its mix.
#include <CLI/CLI.hpp>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/platform/Audio.h"
#include "engine/content/MidiScore.h"
#include "game/scene/GameSounds.h"

namespace {

// Shifting emits the lowest byte first whatever the host's byte order: 0x1234 with bytes = 2 goes
// out as 34 then 12.
void PutLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>(v >> (8 * i)));
    }
}

// count is the number of 16-bit values over all channels, not of frames, so one second of stereo
// counts twice the sample rate. The samples are copied as they lie in memory, so the host must be
// little-endian to match the header.
void WriteWav(const std::filesystem::path& path, const int16_t* samples, size_t count,
              int channels) {
    std::ofstream out(path, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(count * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: the header is 44 bytes, so 36 of them plus
    // the samples remain.
    PutLe(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    // Format tag 1 means uncompressed PCM.
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, rg::kAudioSampleRate, 4);
    // Bytes per second, followed by bytes per frame; at 2 channels a frame is 4 bytes.
    PutLe(out, static_cast<uint32_t>(rg::kAudioSampleRate * 2 * channels), 4);
    PutLe(out, static_cast<uint32_t>(2 * channels), 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, bytes, 4);
    out.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(bytes));
}

// Plays `shots` Gatling rounds `interval` seconds apart through the mixer, recording what the
// device would hear into `path` (raw 16-bit stereo turned into a WAV).
int RenderBurst(const std::filesystem::path& path, int shots, double interval, float pitch) {
    const std::filesystem::path raw = path.string() + ".raw";
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    rg::Audio audio(
        rg::AudioSettings{.silent = false, .channels = 32, .driver = "disk", .soundFont = {}});
    if (!audio.hasDevice()) {
        std::cerr << "no disk audio device\n";
        return 1;
    }
    rg::game::AddGameSounds(audio);
    const rg::AudioClip* spin = audio.FindClip("gatling_spin");
    const rg::AudioClip* shot = audio.FindClip("gatling_shot");
    audio.PlayOneShot(*spin, 0.45f, pitch);
    std::this_thread::sleep_for(std::chrono::duration<double>(0.3 / pitch));
    rg::Time time;
    for (int i = 0; i < shots; ++i) {
        audio.PlayOneShot(*shot, 0.45f, pitch);
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
        time.unscaledDeltaTime = interval;
        audio.Advance(time);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::cout << "most voices at once: " << audio.peakVoiceCount() << "\n";
    // The device closes when `audio` goes; read the file after that.
    return 0;
}

// The mix as the device would get it, kept while `on`.
struct Capture {
    std::mutex lock;
    std::vector<int16_t> samples;  // interleaved stereo
    std::atomic<bool> on = false;
};
Capture* capture = nullptr;

void SDLCALL KeepMix(void* /*user*/, Uint8* stream, int len) {
    if (capture && capture->on) {
        std::lock_guard<std::mutex> hold(capture->lock);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        capture->samples.insert(capture->samples.end(), s, s + len / 2);
    }
}

void SDLCALL MusicDone() {
    if (capture) {
        capture->on = false;  // inside the mix: nothing after the music's last sample is kept
    }
}

// Plays every score once (or `loops` times in a row, to hear the seam) through the mixer on
// the disk driver at full speed and writes <name>.wav into `dir`.
int RenderMusic(const std::filesystem::path& dir, int loops) {
    namespace fs = std::filesystem;
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as the synthesiser goes, not in real time
    rg::Audio audio(
        rg::AudioSettings{.silent = false, .channels = 8, .driver = "disk", .soundFont = {}});
    if (!audio.hasDevice()) {
        std::cerr << "soundrender: no disk audio device\n";
        return 1;
    }
    if (audio.soundFont().empty()) {
        std::cerr << "soundrender: no sound font for the music (see the log)\n";
        return 1;
    }
    fs::create_directories(dir);
    Capture kept;
    capture = &kept;
    Mix_SetPostMix(KeepMix, nullptr);
    Mix_HookMusicFinished(MusicDone);
    std::vector<fs::path> scores;
    for (const auto& entry : fs::directory_iterator(rg::Resources::DefaultRoot() / "Music")) {
        if (entry.path().extension() == ".score") {
            scores.push_back(entry.path());
        }
    }
    std::sort(scores.begin(), scores.end());
    for (const fs::path& score : scores) {
        std::ifstream in(score, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const rg::MidiSong song = rg::ScoreToMidi(text.str(), score.string());
        Mix_Music* music = Mix_LoadMUSType_RW(
            SDL_RWFromConstMem(song.bytes.data(), static_cast<int>(song.bytes.size())), MUS_MID, 1);
        if (!music) {
            std::cerr << "soundrender: " << score.string() << ": " << Mix_GetError() << "\n";
            return 1;
        }
        Mix_VolumeMusic(MIX_MAX_VOLUME);
        {
            std::lock_guard<std::mutex> hold(kept.lock);
            kept.samples.clear();
        }
        kept.on = true;
        Mix_PlayMusic(music, loops);
        while (kept.on) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        std::lock_guard<std::mutex> hold(kept.lock);
        // The first buffer may be mixed before the music began: drop its leading silence.
        const auto first = std::find_if(kept.samples.begin(), kept.samples.end(),
                                        [](int16_t v) { return v != 0; });
        const auto skip = (first - kept.samples.begin()) / 2 * 2;
        const fs::path out = dir / score.stem().concat(".wav");
        WriteWav(out, kept.samples.data() + skip, kept.samples.size() - size_t(skip), 2);
        std::cout << out.string() << " "
                  << double(kept.samples.size() - size_t(skip)) / 2 / rg::kAudioSampleRate
                  << " s (the score: " << song.seconds * loops << " s)\n";
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusicFinished(nullptr);
    capture = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Write the game's sounds as WAV files"};
    std::string outDir = ".";
    int burst = 0;
    double interval = 0.08;
    float pitch = 1.0f;
    app.add_option("--out", outDir, "folder for the WAV files");
    app.add_option("--burst", burst, "also record this many Gatling rounds through the mixer");
    app.add_option("--interval", interval, "seconds between the rounds of the burst");
    app.add_option("--pitch", pitch, "pitch of the burst (slow motion below 1)");
    int loops = 1;
    bool noMusic = false;
    app.add_option("--loops", loops, "play each music track this many times in a row")
        ->check(CLI::Range(1, 8));
    app.add_flag("--no-music", noMusic, "write the effects only");
    CLI11_PARSE(app, argc, argv);
    std::filesystem::create_directories(outDir);
    for (const rg::game::GameSound& s : rg::game::GameSounds()) {
        const rg::AudioClip clip = rg::game::MakeGameSound(s);
        const auto path = std::filesystem::path(outDir) / (std::string(s.name) + ".wav");
        WriteWav(path, clip.samples.data(), clip.samples.size(), 1);
        std::cout << path.string() << " " << clip.length() << " s\n";
    }
    if (!noMusic) {
        if (const int rc = RenderMusic(std::filesystem::path(outDir) / "music", loops); rc != 0) {
            return rc;
        }
    }
    if (burst > 0) {
        const auto path = std::filesystem::path(outDir) / "gatling_burst.wav";
        if (const int rc = RenderBurst(path, burst, interval, pitch); rc != 0) {
            return rc;
        }
        const std::filesystem::path raw = path.string() + ".raw";
        std::ifstream in(raw, std::ios::binary);
        std::vector<int16_t> data((std::filesystem::file_size(raw)) / 2);
        in.read(reinterpret_cast<char*>(data.data()),
                static_cast<std::streamsize>(data.size() * 2));
        WriteWav(path, data.data(), data.size(), 2);
        std::filesystem::remove(raw);
        std::cout << path.string() << "\n";
    }
    return 0;
}
