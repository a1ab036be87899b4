/*
 * Turns an effect name into a one-shot on the shared source: the table gives the clip's name, the
 * audio output gives the clip.
 */
#include "game/scene/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"

namespace rg::game {

std::string_view AduioNameText(AduioName name) {
    switch (name) {
        case AduioName::Win:
            return "Win";
        case AduioName::Gold:
            return "Gold";
        case AduioName::NormalBtn:
            return "NormalBtn";
        case AduioName::LevelUpBtn:
            return "LevelUpBtn";
    }
    // Reached only by a value outside the four enumerators, which an enum class can still hold.
    return "";
}

RG_REGISTER_COMPONENT(AudioManager, "AudioManager") {
    t.Field("audioInfos", &AudioManager::audioInfos);
    t.Field("effectAudioSource", &AudioManager::effectAudioSource);
}

void AudioManager::PlayEffect(AduioName aduioName) {
    for (const AudioInfo& info : audioInfos) {
        // The first matching entry decides. When it cannot be played the search ends with a
        // warning, so a later duplicate is never tried.
        if (info.aduioName != aduioName) {
            continue;
        }
        AudioSource* source = effectAudioSource.get();
        Audio* audio = engine().GetSystem<Audio>();
        const AudioClip* clip = audio ? audio->FindClip(info.audioClip) : nullptr;
        if (!source || !clip) {
            log::Warn("effect {} not played: {}", AduioNameText(aduioName),
                      !source ? "no effect source" : "no clip \"" + info.audioClip + "\"");
            return;
        }
        source->PlayOneShot(*clip);
        return;
    }
}

}  // namespace rg::game
