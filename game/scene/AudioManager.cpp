#include "game/scene/AudioManager.h"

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
    return "";
}

// TODO(content): register "audioInfos" once list-of-record fields can be read by the registry.
RG_REGISTER_COMPONENT(AudioManager, "AudioManager") {}

void AudioManager::PlayEffect(AduioName aduioName) {
    for (const AudioInfo& info : audioInfos) {
        if (info.aduioName == aduioName) {
            if (effectAudioSource_) {
                effectAudioSource_(info.audioClip);
            }
            return;
        }
    }
}

}  // namespace rg::game
