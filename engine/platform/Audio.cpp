#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace rg {

struct Audio::Loaded {
    AudioClip clip;
    Mix_Chunk* chunk = nullptr;
    ~Loaded() {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
};

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// The device may run at another rate or channel count than the clips; loading them as an
// in-memory WAV lets the mixer convert them once at load time.
Mix_Chunk* LoadChunk(const AudioClip& clip) {
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF")) wav.push_back(uint8_t(c));
    PutLe(wav, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) wav.push_back(uint8_t(c));
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 1, 2);  // mono
    PutLe(wav, kAudioSampleRate, 4);
    PutLe(wav, kAudioSampleRate * 2, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    for (char c : std::string_view("data")) wav.push_back(uint8_t(c));
    PutLe(wav, dataBytes, 4);
    for (int16_t s : clip.samples) {
        PutLe(wav, static_cast<uint16_t>(s), 2);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    return Mix_LoadWAV_RW(rw, 1);
}

}  // namespace

Audio::Audio(const AudioSettings& settings) {
    if (settings.silent) {
        log::Info("audio: silent (headless)");
        return;
    }
    if (!settings.driver.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.driver.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warn("audio: no sound device ({}); playing silently", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        log::Warn("audio: cannot open the sound device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(std::max(1, settings.channels));
    device_ = true;
}

Audio::~Audio() {
    if (device_) {
        Mix_HaltChannel(-1);
        clips_.clear();  // chunks go before the device
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void Audio::AddClip(AudioClip clip) {
    std::erase_if(clips_, [&](const auto& l) { return l->clip.name == clip.name; });
    auto loaded = std::make_unique<Loaded>();
    loaded->clip = std::move(clip);
    if (device_) {
        loaded->chunk = LoadChunk(loaded->clip);
        if (!loaded->chunk) {
            log::Warn("audio: cannot load clip \"{}\": {}", loaded->clip.name, Mix_GetError());
        }
    }
    clips_.push_back(std::move(loaded));
}

void Audio::AddGameClips() {
    AddClip(clips::WinFanfare());
    AddClip(clips::CoinChime());
    AddClip(clips::ButtonClick());
    AddClip(clips::LevelUpSweep());
}

const AudioClip* Audio::FindClip(std::string_view name) const {
    for (const auto& l : clips_) {
        if (l->clip.name == name) {
            return &l->clip;
        }
    }
    return nullptr;
}

Audio::Loaded* Audio::Find(const AudioClip& clip) {
    for (const auto& l : clips_) {
        if (&l->clip == &clip) {
            return l.get();
        }
    }
    return nullptr;
}

bool Audio::PlayOneShot(const AudioClip& clip, float volume) {
    ++playCount_;
    ++playsByClip_[clip.name];
    if (!device_) {
        return true;
    }
    Loaded* loaded = Find(clip);
    if (!loaded) {
        // A clip made by the caller and never added: load it once and keep it.
        AddClip(clip);
        loaded = clips_.back().get();
    }
    if (!loaded->chunk) {
        return true;  // could not be loaded; already reported
    }
    const int channel = Mix_PlayChannel(-1, loaded->chunk, 0);
    if (channel < 0) {
        log::Warn("audio: every channel is busy; \"{}\" not played", clip.name);
        return false;
    }
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return true;
}

int Audio::playingCount() const {
    return device_ ? Mix_Playing(-1) : 0;
}

}  // namespace rg
