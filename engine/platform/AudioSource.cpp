/*
 * Hands a component's one-shots to the engine's Audio system at the source's volume and bus,
 * counting each even when no such system exists.
 */
#include "engine/platform/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"

namespace rg {

RG_REGISTER_COMPONENT(AudioSource, "AudioSource") {
    t.Field("volume", &AudioSource::volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
    ++playCount_;
    if (Audio* audio = engine().GetSystem<Audio>()) {
        audio->PlayOneShot(clip, PlayOptions{.volume = volume, .bus = bus});
    }
}

}  // namespace rg
