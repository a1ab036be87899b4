#pragma once
// Plays the game's four short sound effects by name, as overlapping one-shots on one source.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "game/scene/AduioName.h"

namespace rg::game {

/// One entry of the name-to-sound table.
struct AudioInfo {
    AduioName aduioName = AduioName::Win;
    std::string audioClip;  ///< the clip's name on the effect source
};

class AudioManager : public Component {
    RG_COMPONENT(AudioManager)
  public:
    /// Return the most recently created manager, or null.
    static AudioManager* Instance() { return instance_.get(); }

    /// The name-to-sound table.
    std::vector<AudioInfo> audioInfos;

    /// Play the clip of the first entry named `aduioName` once, over whatever already plays; a
    /// name without an entry plays nothing.
    void PlayEffect(AduioName aduioName);

    /// Play one-shots through `source` (the audio service's effect source).
    void SetEffectSource(std::function<void(const std::string& clip)> source) {
        effectAudioSource_ = std::move(source);
    }

  protected:
    void OnCreate() override { instance_ = Ref<AudioManager>(this); }

  private:
    inline static Ref<AudioManager> instance_;
    std::function<void(const std::string&)> effectAudioSource_;
};

}  // namespace rg::game
