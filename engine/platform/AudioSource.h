#pragma once
// A component that plays sounds through the engine's Audio system.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioClip.h"

namespace rg {

class AudioSource : public Component {
    RG_COMPONENT(AudioSource)
  public:
    /// Play `clip` once; sounds already playing on this source go on (overlapping one-shot).
    void PlayOneShot(const AudioClip& clip);
    /// Loudness of this source, 0..1.
    float volume = 1.0f;
    /// The volume channel its sounds play on (the interface's own sounds by default).
    AudioBus bus = AudioBus::Interface;
    /// Return the number of one-shots this source started.
    int playCount() const { return playCount_; }

  private:
    int playCount_ = 0;
};

}  // namespace rg
