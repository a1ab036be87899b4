#include "engine/platform/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"

namespace rg {

void AudioSource::PlayOneShot(const AudioClip& clip) {
    ++playCount_;
    if (Audio* audio = engine().GetSystem<Audio>()) {
        audio->PlayOneShot(clip, volume);
    }
}

}  // namespace rg
