#pragma once
// The look of an explosion, played by code over the parts of its template: a flash that is gone
// in a blink, a fireball that swells and fades, smoke puffs that rise, spread and thin out,
// debris flung out on arcs that lands on the floor, and a scorch mark dropped onto the floor
// below, which fades last. Every part is optional. Each part's renderers get a material of their
// own, so one blast fading leaves the others alone. The whole object is removed after
// `duration` seconds of game time. Times are seconds of game time from the blast; lengths are
// in the effect's own units (its scale applies, so a bigger blast flings debris farther).
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace rg {
class MeshRenderer;
}  // namespace rg

namespace rg::game {

class BlastEffect : public Component {
    RG_COMPONENT(BlastEffect)
  public:
    /// Seconds of the flash.
    static constexpr float kFlashTime = 0.12f;
    /// Seconds the fireball takes to reach its full size.
    static constexpr float kGrowTime = 0.3f;
    /// Seconds at which the fireball has faded out.
    static constexpr float kFireTime = 0.9f;
    /// How far above the blast the floor is looked for, and how far below, meters.
    static constexpr float kFloorSearch = 3;

    /// A bright sphere (or more) shown only for the first instant.
    ObjectRef flash;
    /// The fireball: swells from a third of its size, then fades.
    ObjectRef fireball;
    /// A parent of smoke puffs, each rising and spreading from where it is placed.
    ObjectRef smoke;
    /// A parent of debris chunks, each flung out from the blast's centre.
    ObjectRef debris;
    /// A flat mark laid onto the floor under the blast.
    ObjectRef scorch;
    /// Seconds until the effect removes itself.
    float duration = 4;
    /// Launch speed of the debris, units per second.
    float debrisSpeed = 9;
    /// Rise of the smoke, units per second.
    float smokeRise = 1.4f;

    /// Return the seconds since the blast.
    float age() const { return age_; }

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    struct Part {
        ObjectRef object;
        Transform* transform() const {
            GameObject* o = object.get();
            return o ? &o->transform() : nullptr;
        }
        Vec3 baseScale{1};
        Vec3 basePosition{0};
        Vec3 velocity{0};  // debris only, local units per second
        Vec3 spin{0};      // debris only, degrees per second
        bool landed = false;
        std::vector<Ref<MeshRenderer>> renderers;
        std::vector<float> baseAlpha;
    };

    static Part Capture(Transform& t);
    static void Fade(Part& part, float alpha);
    void LayScorch();
    void Animate(float t, float dt);

    float age_ = 0;
    float floorY_ = 0;  // world height of the floor under the blast
    Part flash_, fireball_, scorch_;
    std::vector<Part> smoke_, debris_;
};

}  // namespace rg::game
