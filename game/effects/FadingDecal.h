#pragma once
// A mark left on a surface (a bullet hole): it stays for `life` seconds of game time, fading out
// over the last `fade` of them, then removes itself. Its renderers get materials of their own,
// so one mark fading leaves the others alone.
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rg {
class MeshRenderer;
}  // namespace rg

namespace rg::game {

class FadingDecal : public Component {
    RG_COMPONENT(FadingDecal)
  public:
    float life = 5;     ///< seconds until the mark is gone
    float fade = 1.5f;  ///< seconds of fading at the end

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<float> baseAlpha_;
    float age_ = 0;
};

}  // namespace rg::game
