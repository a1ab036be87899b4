#pragma once
// Slow motion shows on screen: while the game clock runs slower than real time (the glide
// between posts), a cool tint and darker screen edges come up in step with how slow it runs,
// and go as the clock returns to full speed. Nothing shows while the game is paused.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace rg::game::UI {

class SlowMotionTint : public Component {
    RG_COMPONENT(SlowMotionTint)
  public:
    /// Opacity of the tint and the edges at a stopped clock.
    static constexpr float kFullAlpha = 0.5f;

    /// The full-screen tint.
    Ref<Image> tint;
    /// The darker bands along the screen's edges.
    std::vector<Ref<Image>> edges;

    /// Return how strongly the cue shows now, 0..1.
    float strength() const { return strength_; }
    /// Return the strength for a clock running at `timeScale`: 0 at full speed, 1 stopped.
    static float StrengthAt(double timeScale);

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void Show(float strength);
    float strength_ = -1;
};

}  // namespace rg::game::UI
