/*
 * Plays clips and music through SDL_mixer, and keeps track of voices by a clock when there is no
 * device. The device opens on a background thread; DeviceOpen collects the outcome on a later call
 * and then loads the clips that were waiting. Clips arrive ready-made, as futures, or as recipes
 * that stay queued until the device is known. Start turns a clip into a voice, Retire drops voices
 * that have ended, and the volume setters push new levels to the live ones. Advance has to run
 * each frame to collect finished work, follow the pause and move the clock.
 */
#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/platform/Music.h"

namespace rg {

// Owns the mixer's copies of one clip, so an entry with chunks has to be destroyed before the
// device closes.
struct Audio::Loaded {
    AudioClip clip;
    Mix_Chunk* chunk = nullptr;
    std::map<int, Mix_Chunk*> pitched;  // by pitch in hundredths, made on first use
    ~Loaded() {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
        for (auto& [step, c] : pitched) {
            if (c) {
                Mix_FreeChunk(c);
            }
        }
    }
};

namespace {

constexpr size_t kRecentPlaced = 8;  // placed sounds kept for a look at the state

// Appends the low bytes of v, lowest first, whatever the machine's byte order: 0x0102 in 2 bytes
// becomes 02 01.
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
    for (char c : std::string_view("RIFF"))
        wav.push_back(uint8_t(c));
    // The RIFF size leaves out the 8 bytes up to and including itself, so of the 44 header bytes
    // 36 are counted.
    PutLe(wav, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt "))
        wav.push_back(uint8_t(c));
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 1, 2);  // mono
    PutLe(wav, kAudioSampleRate, 4);
    // Bytes per second, then bytes per frame, then bits per sample; all three follow from mono
    // 16-bit samples and must change together with them.
    PutLe(wav, kAudioSampleRate * 2, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    for (char c : std::string_view("data"))
        wav.push_back(uint8_t(c));
    PutLe(wav, dataBytes, 4);
    for (int16_t s : clip.samples) {
        PutLe(wav, static_cast<uint16_t>(s), 2);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 has the mixer free rw. The chunk holds its own converted samples, so wav may go out of
    // scope on return.
    return Mix_LoadWAV_RW(rw, 1);
}

// Pitch steps are coarse so a slow-motion ramp reuses a handful of resampled copies.
int PitchStep(float pitch) {
    // Rounds to the nearest 5 hundredths and keeps the result within 25 to 400: pitch 1.03 gives
    // 20.6, rounded to 21, so 105; pitch 0.1 gives 10, raised to 25.
    return std::clamp(int(std::lround(pitch * 20.0f)) * 5, 25, 400);
}

// Reads the clip at step / 100 times its speed, blending linearly between neighbouring samples.
// Step 200 turns 100 samples into 50. An empty clip gives n = 0, so the size() - 1 below is not
// reached.
AudioClip Resampled(const AudioClip& clip, int step) {
    const double rate = step / 100.0;
    AudioClip out{clip.name, {}, clip.maxVoices};
    const auto n = static_cast<size_t>(double(clip.samples.size()) / rate);
    out.samples.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = double(i) * rate;
        const auto j = static_cast<size_t>(at);
        const double f = at - double(j);
        // Slowed clips read past the last sample, which is then held: 4 samples at step 50 make 8,
        // and the last one reads position 3.5, where j + 1 would be 4.
        const double a = clip.samples[std::min(j, clip.samples.size() - 1)];
        const double b = clip.samples[std::min(j + 1, clip.samples.size() - 1)];
        out.samples.push_back(static_cast<int16_t>(a + (b - a) * f));
    }
    return out;
}

}  // namespace

// In silent mode opening_ stays without a future, which the other methods take as a device
// question already settled.
Audio::Audio(const AudioSettings& settings)
    : silent_(settings.silent), music_(std::make_unique<Music>(*this)) {
    if (settings.silent) {
        log::Info("audio: silent (headless)");
        return;
    }
    if (!settings.driver.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.driver.c_str());
    }
    // std::async copies the settings, so the thread does not depend on the caller's object staying
    // alive.
    opening_ = std::async(std::launch::async, Open, settings);
}

// Looks in the settings, then the environment variable, then the built-in paths. A source that is
// set but leads to no file ends the search with an empty result and the reason in problem; it does
// not fall through to the next source.
std::string Audio::FindSoundFont(const AudioSettings& settings, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!settings.soundFont.empty()) {
        if (fs::is_regular_file(settings.soundFont, ec)) {
            return settings.soundFont;
        }
        problem = "the sound font " + settings.soundFont + " is missing";
        return {};
    }
    if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) {
        // SDL's own variable may list several fonts; the first that exists is taken.
        std::string list = env;
        // Walks the colon-separated list and skips empty parts. For "/a.sf2:/b.sf2" the parts are
        // 0 to 6 and 7 to 13; at then becomes 14, past the size, and the loop ends.
        for (size_t at = 0; at <= list.size();) {
            const size_t end = std::min(list.find(':', at), list.size());
            const std::string one = list.substr(at, end - at);
            if (!one.empty() && fs::is_regular_file(one, ec)) {
                return one;
            }
            at = end + 1;
        }
        problem = std::string("no sound font of SDL_SOUNDFONTS (") + env + ") exists";
        return {};
    }
    for (const char* path : kSoundFontPaths) {
        if (fs::is_regular_file(path, ec)) {
            return path;
        }
    }
    problem =
        "no General MIDI sound font in /usr/share/sounds/sf2 (the package "
        "timgm6mb-soundfont installs one)";
    return {};
}

// Runs on the background thread, so it touches no member and hands everything back in the Opening.
// A missing or unreadable font still leaves the device open for clips; a device failure undoes
// what was started here.
Audio::Opening Audio::Open(const AudioSettings& settings) {
    Opening outcome{true, {}, {}, {}};
    // The synthesiser reads its font when the device opens, so the font is settled first.
    outcome.font = FindSoundFont(settings, outcome.fontProblem);
    if (!outcome.font.empty()) {
        Mix_SetSoundFonts(outcome.font.c_str());
        Mix_Init(MIX_INIT_MID);
    }
    // Remembered separately because the failure branches below overwrite outcome, font included,
    // and the cleanup still needs to know whether Mix_Init ran.
    const bool midi = !outcome.font.empty();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        outcome = {false, std::string("no sound device (") + SDL_GetError() + ")", {}, {}};
    } else if (Mix_OpenAudio(kAudioSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        outcome = {
            false, std::string("cannot open the sound device (") + Mix_GetError() + ")", {}, {}};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        Mix_AllocateChannels(std::max(1, settings.channels));
        if (!outcome.font.empty() && !Mix_HasMusicDecoder("FLUIDSYNTH")) {
            outcome.fontProblem = "the synthesiser cannot read the sound font " + outcome.font;
            outcome.font.clear();
        }
    }
    if (!outcome.open && midi) {
        Mix_Quit();
    }
    // SDL keeps per-thread state (its error text) that it frees by itself only on its own threads.
    SDL_TLSCleanup();
    return outcome;
}

// Returns whether a device is open, collecting the background result the first time it is ready,
// or at once if wait is set. Without wait, a device that is still opening counts as none. The
// get() empties opening_, so everything after it runs once and later calls just return device_.
bool Audio::DeviceOpen(bool wait) const {
    if (!opening_.valid()) {
        return device_;
    }
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    const Opening outcome = opening_.get();
    if (!outcome.open) {
        log::Warn("audio: {}; playing silently", outcome.error);
        TakeRecipes();
        return false;
    }
    device_ = true;
    font_ = outcome.font;
    if (font_.empty()) {
        log::Warn("audio: {}; playing without music", outcome.fontProblem);
    } else {
        log::Info("audio: music through FluidSynth with {}", font_);
    }
    // Comes after device_ is set, because TakeRecipes chooses by it between making samples and
    // keeping lengths, and before the loop, so that a clip replaced by a recipe is not loaded for
    // nothing.
    TakeRecipes();
    for (const auto& loaded : clips_) {
        loaded->chunk = LoadChunk(loaded->clip);
        if (!loaded->chunk) {
            log::Warn("audio: cannot load clip \"{}\": {}", loaded->clip.name, Mix_GetError());
        }
    }
    return true;
}

// Blocks until the background opening has finished.
bool Audio::hasDevice() const {
    return DeviceOpen(true);
}

std::string Audio::soundFont(bool wait) const {
    return DeviceOpen(wait) ? font_ : std::string();
}

// Only peeks: the result stays in opening_ until DeviceOpen collects it.
bool Audio::deviceSettled() const {
    return !opening_.valid() ||
           opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A recipe with the same name replaces the queued one. While the device question is open the
// recipe waits for DeviceOpen; otherwise it is taken right away.
void Audio::AddRecipe(ClipRecipe recipe) {
    std::erase_if(recipes_, [&](const ClipRecipe& r) { return r.name == recipe.name; });
    recipes_.push_back(std::move(recipe));
    if (silent_ || !opening_.valid()) {
        TakeRecipes();
    }
}

void Audio::TakeRecipes() const {
    for (ClipRecipe& r : recipes_) {
        // The newest clip of a name wins over one in the making and one already loaded. Dropping
        // an unfinished std::async future waits for its thread to end.
        std::erase_if(making_, [&](const auto& m) { return m.first == r.name; });
        std::erase_if(clips_, [&](const auto& l) { return l->clip.name == r.name; });
        if (device_) {
            making_.emplace_back(r.name, std::async(std::launch::async, [make = std::move(r.make),
                                                                         limit = r.maxVoices] {
                                     AudioClip clip = make();
                                     clip.maxVoices = limit;
                                     return clip;
                                 }));
        } else {
            // No device hears it: keep what voice tracking needs and make no samples.
            auto loaded = std::make_unique<Loaded>();
            loaded->clip = AudioClip{r.name, {}, r.maxVoices, r.seconds};
            clips_.push_back(std::move(loaded));
        }
    }
    recipes_.clear();
}

Audio::~Audio() {
    // Music is torn down while the device it plays through is still open.
    music_.reset();
    // Waits for the background opening, so a device that comes up late is closed as well. False
    // means there is nothing to close: either none was asked for or Open has already cleaned up.
    if (DeviceOpen(true)) {
        Mix_HaltChannel(-1);
        clips_.clear();  // chunks go before the device
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Replaces any clip of the same name, which ends the life of pointers FindClip gave out for the
// old one.
void Audio::AddClip(AudioClip clip) {
    std::erase_if(making_, [&](const auto& m) { return m.first == clip.name; });
    std::erase_if(clips_, [&](const auto& l) { return l->clip.name == clip.name; });
    auto loaded = std::make_unique<Loaded>();
    loaded->clip = std::move(clip);
    // If this call is the one that collects the device, it loads the clips already in clips_; the
    // new one is added only afterwards and so is loaded once, here. With the device still opening,
    // the chunk stays null until DeviceOpen fills it.
    if (DeviceOpen(false)) {
        loaded->chunk = LoadChunk(loaded->clip);
        if (!loaded->chunk) {
            log::Warn("audio: cannot load clip \"{}\": {}", loaded->clip.name, Mix_GetError());
        }
    }
    clips_.push_back(std::move(loaded));
}

// Without a device the length given here is all that voice timing has to go by, as the making
// functions are then not run.
void Audio::AddGameClips() {
    // Made in the background as the fight's sounds are, so start-up does not wait for them.
    AddRecipe({"Win", clips::kWinFanfareSeconds, 0, clips::WinFanfare});
    AddRecipe({"Gold", clips::kCoinChimeSeconds, 0, clips::CoinChime});
    AddRecipe({"NormalBtn", clips::kButtonClickSeconds, 0, clips::ButtonClick});
    AddRecipe({"LevelUpBtn", clips::kLevelUpSweepSeconds, 0, clips::LevelUpSweep});
}

// The old clip is dropped at once, so FindClip waits for the new one instead of returning the old.
void Audio::AddClip(std::string name, std::future<AudioClip> making) {
    std::erase_if(clips_, [&](const auto& l) { return l->clip.name == name; });
    std::erase_if(making_, [&](const auto& m) { return m.first == name; });
    making_.emplace_back(std::move(name), std::move(making));
}

// Moves finished clips into clips_. It blocks only for the clip named waitFor; the others are left
// for a later call if they are not ready.
void Audio::TakeMadeClips(std::string_view waitFor) {
    for (size_t i = 0; i < making_.size();) {
        auto& [name, making] = making_[i];
        if (name != waitFor &&
            making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        AudioClip clip = making.get();
        // name refers into making_, so it is moved out before the erase. The erase in turn comes
        // before AddClip, which may change making_ itself. The index stays put because the next
        // entry slides into its place.
        clip.name = std::move(name);
        making_.erase(making_.begin() + static_cast<std::ptrdiff_t>(i));
        AddClip(std::move(clip));
    }
}

// May block on the device and on the clip's own making. Returns null for an unknown name;
// otherwise the pointer holds until a clip of that name is added again, since entries are held by
// pointer and do not move when the list grows.
const AudioClip* Audio::FindClip(std::string_view name) {
    if (!recipes_.empty()) {
        DeviceOpen(true);  // a recipe is made, or kept as a length, once the device is known
    }
    TakeMadeClips(name);
    for (const auto& l : clips_) {
        if (l->clip.name == name) {
            return &l->clip;
        }
    }
    return nullptr;
}

// Compares addresses, not names, so it matches the clip object that lives in the list and not a
// copy of it.
Audio::Loaded* Audio::Find(const AudioClip& clip) {
    for (const auto& l : clips_) {
        if (&l->clip == &clip) {
            return l.get();
        }
    }
    return nullptr;
}

Audio::Loaded& Audio::Ensure(const AudioClip& clip) {
    if (Loaded* loaded = Find(clip)) {
        return *loaded;
    }
    // A clip made by the caller and never added: load it once and keep it.
    AddClip(clip);
    return *clips_.back();
}

// With a device the mixer decides what has ended, and voices without a channel, such as those
// started before it opened, are dropped. Without one the clock decides, and loops stay until
// StopVoice clears their flag.
void Audio::Retire() {
    std::erase_if(voices_, [&](const Voice& v) {
        if (device_) {
            return v.channel < 0 || !Mix_Playing(v.channel);
        }
        return !v.loop && v.endsAt <= clock_;
    });
}

float Audio::Loudness(AudioBus bus, float volume) const {
    return muted_ ? 0.0f : std::clamp(volume * busVolume(bus) * master_, 0.0f, 1.0f);
}

void Audio::ApplyVolume(const Voice& v) const {
    if (device_ && v.channel >= 0) {
        // A voice keeps its volume and its placement gain apart, so SetLoopVolume and PlaceLoop do
        // not overwrite each other. A level of 0.2 becomes 25.6 of 128, rounded to 26.
        const float level = suppressed_ ? 0.0f : Loudness(v.bus, v.volume * v.gain);
        Mix_Volume(v.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    }
}

void Audio::ApplyPan(const Voice& v) const {
    if (!device_ || v.channel < 0) {
        return;
    }
    // The far side drops while the near side stays whole, so the centre is as loud as before;
    // both at full unregisters the channel's panning (the channel may have been panned before).
    const double angle = (std::clamp(double(v.pan), -1.0, 1.0) + 1.0) * 0.25 * std::numbers::pi;
    const auto side = [](double f) {
        return static_cast<Uint8>(std::lround(std::clamp(f * std::numbers::sqrt2, 0.0, 1.0) * 255));
    };
    Mix_SetPanning(v.channel, side(std::cos(angle)), side(std::sin(angle)));
}

// Ends a voice for both ways of tracking, but leaves it in voices_ until the next Retire. Its
// channel is forgotten even while the fade still sounds, so later volume changes do not disturb
// the fade.
void Audio::StopVoice(Voice& v, int fadeMs) {
    if (device_ && v.channel >= 0) {
        if (fadeMs > 0) {
            Mix_FadeOutChannel(v.channel, fadeMs);
        } else {
            Mix_HaltChannel(v.channel);
        }
    }
    v.channel = -1;
    v.endsAt = clock_;
    v.loop = false;
}

// Returns the new voice's id, or 0 when nothing was started.
uint64_t Audio::Start(const AudioClip& clip, const PlayOptions& given, bool loop) {
    PlayOptions options = given;
    options.pan = std::clamp(options.pan, -1.0f, 1.0f);
    options.gain = std::clamp(options.gain, 0.0f, 1.0f);
    // Counted before any early return, so the totals and the recent list also include sounds that
    // end up unheard.
    ++playCount_;
    ++playsByClip_[clip.name];
    if (options.placed) {
        recent_.push_back({clip.name, options.pan, options.gain});
        while (recent_.size() > kRecentPlaced) {
            recent_.pop_front();
        }
    }
    const float pitch = options.pitch;
    Retire();
    if (suppressed_ && !loop) {
        return 0;  // unheard, and holding no channel when the run comes back into view
    }
    if (clip.maxVoices > 0) {
        // Over the clip's limit the oldest copy fades out: a long burst stays one clean layer.
        int same = 0;
        for (const Voice& v : voices_) {
            same += v.clip == clip.name ? 1 : 0;
        }
        // New voices go to the back, so this meets the oldest first. It stops at one below the
        // limit to leave room for the new copy: with a limit of 3 and 3 playing, one is faded out.
        for (Voice& v : voices_) {
            if (same < clip.maxVoices) {
                break;
            }
            if (v.clip == clip.name) {
                StopVoice(v, 8);
                --same;
            }
        }
        Retire();
    }
    Voice voice{nextVoice_++, clip.name,   -1,          0,           options.volume,
                loop,         options.bus, options.pan, options.gain};
    const int step = PitchStep(pitch);
    // Higher pitch ends sooner: a 2 second clip at step 200 lasts 1 second.
    voice.endsAt = clock_ + clip.length() * 100.0 / step;
    // While the device is still opening the voice is only tracked by the clock and gets no
    // channel.
    if (DeviceOpen(false)) {
        Loaded& loaded = Ensure(clip);
        Mix_Chunk* chunk = loaded.chunk;
        if (chunk && step != 100) {
            // A copy that fails to load stays in the map as null, so it is not tried again and the
            // clip plays at its normal pitch.
            auto [it, made] = loaded.pitched.try_emplace(step, nullptr);
            if (made) {
                it->second = LoadChunk(Resampled(loaded.clip, step));
            }
            chunk = it->second ? it->second : loaded.chunk;
        }
        if (!chunk) {
            return 0;  // could not be loaded; already reported
        }
        if (paused_ && options.bus != AudioBus::Interface) {
            return 0;  // nothing starts while the game stands still but the pause window's own
        }
        voice.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (voice.channel < 0) {
            log::Warn("audio: every channel is busy; \"{}\" not played", clip.name);
            channelsBusy_ = true;
            return 0;
        }
        // A channel that finished is reused: forget whatever it played before.
        std::erase_if(voices_, [&](const Voice& v) { return v.channel == voice.channel; });
        // A reused channel keeps its former panning and volume, and its number is known only after
        // playing starts, so both are set here.
        ApplyPan(voice);
        ApplyVolume(voice);
    }
    voices_.push_back(voice);
    peakVoices_ = std::max(peakVoices_, static_cast<int>(voices_.size()));
    return voice.id;
}

bool Audio::PlayOneShot(const AudioClip& clip, float volume, float pitch) {
    return PlayOneShot(clip, PlayOptions{.volume = volume, .pitch = pitch});
}

// Returns false only when every channel was busy. A sound dropped because of suppression, a pause
// or a failed load still returns true.
bool Audio::PlayOneShot(const AudioClip& clip, const PlayOptions& options) {
    channelsBusy_ = false;
    Start(clip, options, false);
    return !channelsBusy_;
}

uint64_t Audio::PlayLoop(const AudioClip& clip, float volume) {
    return Start(clip, PlayOptions{.volume = volume}, true);
}

void Audio::PlaceLoop(uint64_t voice, float pan, float gain) {
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.pan = pan;
            v.gain = gain;
            ApplyPan(v);
            ApplyVolume(v);
        }
    }
}

// Ignores the id of a one-shot. The short fade runs on in the mixer while the voice itself is gone
// at once.
void Audio::StopLoop(uint64_t voice) {
    for (Voice& v : voices_) {
        if (v.id == voice && v.loop) {
            StopVoice(v, 60);
        }
    }
    Retire();
}

void Audio::SetLoopVolume(uint64_t voice, float volume) {
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.volume = volume;
            ApplyVolume(v);
        }
    }
}

// The mixer stores a level per channel, so a change reaches playing sounds only by applying it to
// each voice again; the setters below do the same.
void Audio::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (const Voice& v : voices_) {
        ApplyVolume(v);
    }
}

// Loops keep running at level 0, so they are heard again, at their proper volume, once suppression
// ends.
void Audio::SetSuppressed(bool suppressed) {
    suppressed_ = suppressed;
    for (const Voice& v : voices_) {
        ApplyVolume(v);
    }
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    for (const Voice& v : voices_) {
        ApplyVolume(v);
    }
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
    buses_[static_cast<int>(bus)] = std::clamp(volume, 0.0f, 1.0f);
    for (const Voice& v : voices_) {
        ApplyVolume(v);
    }
}

void Audio::Advance(const Time& time) {
    DeviceOpen(false);
    TakeMadeClips({});
    if (time.paused != paused_) {
        paused_ = time.paused;
        if (device_) {
            // Sent only when the state changes, so an interface sound started during the pause is
            // not halted by the next frame.
            paused_ ? Mix_Pause(-1) : Mix_Resume(-1);
        }
    }
    if (!paused_) {
        // Standing still during a pause keeps voices without a device from running out; unscaled
        // time keeps slow motion from stretching them.
        clock_ += time.unscaledDeltaTime;
    }
    Retire();
    music_->Advance(time);
}

// An empty name counts the voices of all clips. Ended voices still count until the next Retire.
int Audio::voiceCount(std::string_view clip) const {
    if (clip.empty()) {
        return static_cast<int>(voices_.size());
    }
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [&](const Voice& v) { return v.clip == clip; }));
}

// Asks the mixer, so it can exceed voiceCount while stopped voices are fading out.
int Audio::playingCount() const {
    return device_ ? Mix_Playing(-1) : 0;
}

}  // namespace rg
