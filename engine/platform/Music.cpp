#include "engine/platform/Music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Audio.h"

namespace rg {

namespace {

template <typename T>
bool Ready(const std::future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// How quickly the duck level follows its target, per second of real time.
constexpr float kDuckRate = 5.0f;

}  // namespace

Music::Music(Audio& audio) : audio_(audio) {}

Music::~Music() {
    if (loading_.valid()) {
        abandoned_.emplace_back(std::move(loading_), std::move(loadingSong_));
    }
    FreeAbandoned(true);
    if (playing_) {
        Mix_HaltMusic();
        Mix_FreeMusic(playing_);
    }
}

bool Music::audible() const {
    // Never waits: until the device has opened, a track asked for waits as pending.
    return !audio_.soundFont(false).empty();
}

bool Music::sounding() const {
    return audible() && playing_ && Mix_PlayingMusic() != 0;
}

Music::Loaded Music::Load(std::shared_ptr<const MidiSong> song) {
    // The synthesiser reads the whole sound font for every track it opens (a few tenths of a
    // second), which is why this runs on a thread of its own while the old track fades.
    Loaded loaded;
    SDL_RWops* rw = SDL_RWFromConstMem(song->bytes.data(), static_cast<int>(song->bytes.size()));
    loaded.music = Mix_LoadMUSType_RW(rw, MUS_MID, 1);
    if (!loaded.music) {
        loaded.error = Mix_GetError();
    }
    SDL_TLSCleanup();
    return loaded;
}

void Music::Play(const std::string& name, std::shared_ptr<const MidiSong> song, bool loop,
                 bool fadeIn) {
    if (name == name_ || !song) {
        return;
    }
    name_ = name;
    song_ = std::move(song);
    loop_ = loop;
    fadeIn_ = fadeIn;
    endsAt_ = clock_ + song_->seconds;
    pending_ = true;
    if (audible()) {
        StartLoad();
    }
}

void Music::StartLoad() {
    if (loading_.valid()) {
        abandoned_.emplace_back(std::move(loading_), std::move(loadingSong_));
    }
    loadingSong_ = song_;
    loading_ = std::async(std::launch::async, Load, song_);
    if (playing_ && Mix_PlayingMusic()) {
        Mix_FadeOutMusic(static_cast<int>((fadeIn_ ? kFadeSeconds : 0.15) * 1000));
    }
}

void Music::Stop() {
    name_.clear();
    pending_ = false;
    if (loading_.valid()) {
        abandoned_.emplace_back(std::move(loading_), std::move(loadingSong_));
    }
    if (playing_ && Mix_PlayingMusic()) {
        Mix_FadeOutMusic(static_cast<int>(kFadeSeconds * 1000));
    }
}

void Music::StartPending() {
    Loaded loaded = loading_.get();
    loadingSong_.reset();
    pending_ = false;
    if (playing_) {
        Mix_FreeMusic(playing_);  // halted: it faded out before this was called
        playing_ = nullptr;
    }
    if (!loaded.music) {
        log::Warn("music: cannot play \"{}\": {}", name_, loaded.error);
        return;
    }
    playing_ = loaded.music;
    playingSong_ = song_;
    endsAt_ = clock_ + song_->seconds;  // a stinger's length counts from when it is heard
    ApplyVolume();
    const int fadeMs = fadeIn_ ? static_cast<int>(kFadeSeconds * 1000) : 0;
    if (Mix_FadeInMusic(playing_, loop_ ? -1 : 1, fadeMs) != 0) {
        log::Warn("music: cannot play \"{}\": {}", name_, Mix_GetError());
    }
}

void Music::ApplyVolume() const {
    const float level = audio_.Loudness(AudioBus::Music, duck_);
    Mix_VolumeMusic(static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void Music::FreeAbandoned(bool wait) {
    std::erase_if(abandoned_, [wait](auto& entry) {
        if (!wait && !Ready(entry.first)) {
            return false;
        }
        if (_Mix_Music* music = entry.first.get().music) {
            Mix_FreeMusic(music);
        }
        return true;
    });
}

void Music::Advance(const Time& time) {
    const auto dt = static_cast<float>(time.wallDeltaTime);
    clock_ += time.wallDeltaTime;
    duck_ += (duckTarget_ - duck_) * std::min(1.0f, dt * kDuckRate);
    if (!loop_ && !name_.empty() && !pending_ && clock_ >= endsAt_) {
        name_.clear();  // a stinger has played through
    }
    if (!audible()) {
        if (audio_.deviceSettled()) {
            pending_ = false;  // no device or no font: nothing will ever load
        }
        return;
    }
    FreeAbandoned(false);
    if (pending_ && !loading_.valid()) {
        StartLoad();  // asked for before the device had opened
    }
    if (pending_ && Ready(loading_) && !Mix_PlayingMusic()) {
        StartPending();
    }
    ApplyVolume();
}

}  // namespace rg
