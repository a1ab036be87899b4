/*
 * Keeps one looping voice of the audio system going for a component, from enable until disable or
 * destroy. The handle voice_ links the methods: zero means no loop is held. Loudness, the sound
 * table's volume times the component's own, is sent on start and on change, while pan and distance
 * gain are sent each frame.
 */
#include "game/scene/LoopingSound.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/render/Camera.h"
#include "game/scene/GameSounds.h"
#include "game/scene/SoundPlacement.h"

namespace rg::game {

RG_REGISTER_COMPONENT(LoopingSound, "LoopingSound") {
    t.Field("clip", &LoopingSound::clip);
    t.Field("volume", &LoopingSound::volume);
}

float LoopingSound::TableVolume() const {
    for (const GameSound& s : GameSounds()) {
        if (s.name == clip) {
            return s.volume;
        }
    }
    // A clip missing from the table gets factor 1, so only the component's volume scales it.
    return 1.0f;
}

void LoopingSound::OnEnable() {
    Audio* audio = engine().GetSystem<Audio>();
    // Enabling again must not overwrite a held handle, or Stop could no longer reach that loop.
    if (!audio || voice_ != 0) {
        return;
    }
    const AudioClip* found = audio->FindClip(clip);
    if (!found) {
        log::Warn("{}: no sound \"{}\" to loop", gameObject().name(), clip);
        return;
    }
    voice_ = audio->PlayLoop(*found, TableVolume() * volume);
    OnFrame();
}

void LoopingSound::OnFrame() {
    Audio* audio = engine().GetSystem<Audio>();
    const Camera* listener = Camera::Main();
    if (!audio || voice_ == 0 || !listener) {
        return;
    }
    const SoundPlacement placed = PlaceSound(listener->transform(), transform().position());
    audio->PlaceLoop(voice_, placed.pan, placed.gain);
}

void LoopingSound::SetVolume(float v) {
    volume = v;
    if (Audio* audio = engine().GetSystem<Audio>(); audio && voice_ != 0) {
        audio->SetLoopVolume(voice_, TableVolume() * volume);
    }
}

void LoopingSound::Stop() {
    if (voice_ == 0) {
        return;
    }
    if (Audio* audio = engine().GetSystem<Audio>()) {
        audio->StopLoop(voice_);
    }
    voice_ = 0;
}

void LoopingSound::OnDisable() {
    Stop();
}

void LoopingSound::OnDestroy() {
    Stop();
}

}  // namespace rg::game
