// Writes the game's synthesised sounds as WAV files so they can be listened to and measured, and
// optionally a burst played through the real mixer (SDL's "disk" audio driver) to check that
// overlapping voices stay clean.
#include <CLI/CLI.hpp>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "engine/platform/Audio.h"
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
    // Has to be set before the Audio below is built, because SDL's disk driver reads the variable
    // when it opens the device. The final 1 replaces a value already in the environment.
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    rg::Audio audio(rg::AudioSettings{.silent = false, .channels = 32, .driver = "disk"});
    if (!audio.hasDevice()) {
        std::cerr << "no disk audio device\n";
        return 1;
    }
    rg::game::AddGameSounds(audio);
    const rg::AudioClip* spin = audio.FindClip("gatling_spin");
    const rg::AudioClip* shot = audio.FindClip("gatling_shot");
    audio.PlayOneShot(*spin, 0.45f, pitch);
    // The lead-in for the spin sound stretches as pitch drops: 0.3 s at pitch 1, 0.6 s at 0.5.
    std::this_thread::sleep_for(std::chrono::duration<double>(0.3 / pitch));
    rg::Time time;
    for (int i = 0; i < shots; ++i) {
        audio.PlayOneShot(*shot, 0.45f, pitch);
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
        // The step given to the mixer equals the time just slept, so its clock roughly follows the
        // recording.
        time.unscaledDeltaTime = interval;
        audio.Advance(time);
    }
    // Leaves time for the last round to ring out before the device closes and the recording ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::cout << "most voices at once: " << audio.peakVoiceCount() << "\n";
    // The device closes when `audio` goes; read the file after that.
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
    CLI11_PARSE(app, argc, argv);
    std::filesystem::create_directories(outDir);
    // The clips are read straight from memory here, so this instance needs no device.
    rg::Audio silent(rg::AudioSettings{.silent = true, .channels = 32, .driver = {}});
    rg::game::AddGameSounds(silent);
    for (const rg::game::GameSound& s : rg::game::GameSounds()) {
        const rg::AudioClip* clip = silent.FindClip(s.name);
        const auto path = std::filesystem::path(outDir) / (std::string(s.name) + ".wav");
        WriteWav(path, clip->samples.data(), clip->samples.size(), 1);
        std::cout << path.string() << " " << clip->length() << " s\n";
    }
    if (burst > 0) {
        const auto path = std::filesystem::path(outDir) / "gatling_burst.wav";
        if (const int rc = RenderBurst(path, burst, interval, pitch); rc != 0) {
            return rc;
        }
        const std::filesystem::path raw = path.string() + ".raw";
        std::ifstream in(raw, std::ios::binary);
        // Each value is 2 bytes and left and right alternate, so 4000 bytes give 2000 values, or
        // 1000 stereo frames.
        std::vector<int16_t> data((std::filesystem::file_size(raw)) / 2);
        in.read(reinterpret_cast<char*>(data.data()),
                static_cast<std::streamsize>(data.size() * 2));
        WriteWav(path, data.data(), data.size(), 2);
        std::filesystem::remove(raw);
        std::cout << path.string() << "\n";
    }
    return 0;
}
