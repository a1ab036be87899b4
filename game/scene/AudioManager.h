#pragma once
// Plays the game's four short sound effects by name, as overlapping one-shots on one source.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Record.h"
#include "engine/core/Component.h"
#include "engine/platform/AudioSource.h"
#include "game/scene/AduioName.h"

namespace rg::game {

/// One entry of the name-to-sound table.
struct AudioInfo {
    AduioName aduioName = AduioName::Win;  ///< written as its value, 0 to 3
    std::string audioClip;                 ///< name of a clip of the audio output
    /// Fields as scene files write them.
    static void Describe(RecordBuilder<AudioInfo>& r) {
        r.Field("aduioName", &AudioInfo::aduioName).Field("audioClip", &AudioInfo::audioClip);
    }
};

class AudioManager : public Component {
    RG_COMPONENT(AudioManager)
  public:
    /// Return the most recently created manager, or null.
    static AudioManager* Instance() { return instance_.get(); }

    /// The name-to-sound table.
    std::vector<AudioInfo> audioInfos;
    /// The source every effect plays on.
    Ref<AudioSource> effectAudioSource;

    /// Play the clip of the first entry named `aduioName` once, over whatever already plays; a
    /// name without an entry plays nothing.
    void PlayEffect(AduioName aduioName);

  protected:
    void OnCreate() override { instance_ = Ref<AudioManager>(this); }

  private:
    inline static Ref<AudioManager> instance_;
};

}  // namespace rg::game
