#pragma once
// Billboard particles: a burst of camera-facing sprites (fire, smoke, sparks, debris) thrown
// from the object when it first draws, each flying, slowing, falling, growing and fading over
// its life. The particles live in world space, so a moving emitter leaves them behind. They are
// advanced by the render system as it draws, in game time; a run without a display (the null
// device) never advances or draws any, so they cost it nothing and never touch game state.
#include <cstdint>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/RenderDevice.h"

namespace rg {

class ParticleEmitter : public Component {
    RG_COMPONENT(ParticleEmitter)
  public:
    /// The most particles one burst may have.
    static constexpr int kMaxParticles = 10'000;
    int count = 12;             // particles in the burst
    float delay = 0;            // seconds of game time before the burst
    Vec2 lifetime{0.5f, 1.0f};  // seconds, least and most
    Vec2 speed{1, 3};           // metres per second at launch, least and most
    float spread = 180;         // degrees off the object's up a launch may turn
    float radius = 0;           // metres around the object a particle may start
    Vec2 size{0.3f, 0.6f};      // metres across at birth and at death
    Color startColor{1, 0.8f, 0.4f, 1};
    Color endColor{0.3f, 0.1f, 0.0f, 0};
    float gravity = 0;  // metres per second squared, downwards (negative rises)
    float drag = 1;     // share of the speed lost per second
    ParticleShape shape = ParticleShape::Glow;
    ParticleBlend blend = ParticleBlend::Additive;

    /// One live particle.
    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        float age = 0;
        float life = 1;
        float spin = 0;  // radians of the sprite's turn
        float sizeJitter = 1;
    };

    /// Advance the burst by `dt` seconds of game time: launch it once the delay has passed,
    /// then move, slow and age every particle and drop the dead ones.
    void Advance(float dt);
    /// Return the live particles.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Return whether the burst has been launched.
    bool launched() const { return launched_; }

  private:
    float Random01();
    void Launch();
    std::vector<Particle> particles_;
    float clock_ = 0;
    bool launched_ = false;
    uint32_t seed_ = 0;
};

}  // namespace rg
