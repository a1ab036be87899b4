/*
 * Throws one burst of particles per emitter and simulates it in world space. Advance runs a clock
 * until the delay has passed, calls Launch once, then moves and ages the particles and erases
 * those past their life. Launch draws each particle's direction, start, speed and life from
 * Random01, whose state is kept in the emitter.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/ValueRanges.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace rg {

RG_REGISTER_COMPONENT(ParticleEmitter, "ParticleEmitter") {
    t.Field("count", &ParticleEmitter::count, 0, ParticleEmitter::kMaxParticles);
    t.Field("delay", &ParticleEmitter::delay, 0.0f, ranges::kMaxSeconds);
    t.Field("lifetime", &ParticleEmitter::lifetime);
    t.Field("speed", &ParticleEmitter::speed);
    t.Field("spread", &ParticleEmitter::spread);
    t.Field("radius", &ParticleEmitter::radius, 0.0f, ranges::kMaxRadius);
    t.Field("size", &ParticleEmitter::size);
    t.Field("startColor", &ParticleEmitter::startColor);
    t.Field("endColor", &ParticleEmitter::endColor);
    t.Field("gravity", &ParticleEmitter::gravity);
    t.Field("drag", &ParticleEmitter::drag);
    t.Field("shape", &ParticleEmitter::shape,
            {{"Glow", ParticleShape::Glow},
             {"Smoke", ParticleShape::Smoke},
             {"Flame", ParticleShape::Flame},
             {"Spark", ParticleShape::Spark},
             {"Chunk", ParticleShape::Chunk}});
    t.Field("blend", &ParticleEmitter::blend,
            {{"Additive", ParticleBlend::Additive}, {"Alpha", ParticleBlend::Alpha}});
}

float ParticleEmitter::Random01() {
    // The look's own dice (xorshift), apart from the game's random numbers, so drawing never
    // changes how a run plays. Seeded from the object's place so bursts differ.
    if (seed_ == 0) {
        const Vec3 p = transform().position();
        seed_ = 0x9E3779B9u ^ static_cast<uint32_t>(p.x * 7919.0f) ^
                (static_cast<uint32_t>(p.z * 104729.0f) << 7) ^ static_cast<uint32_t>(count);
        // Xorshift turns zero into zero for ever, and zero also marks an unseeded emitter, so 1
        // stands in for it.
        seed_ = seed_ ? seed_ : 1u;
    }
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return float(seed_ & 0xFFFFFF) / float(0x1000000);
}

void ParticleEmitter::Launch() {
    launched_ = true;
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat turn = t.rotation();
    const Vec3 scale = t.lossyScale();
    // The largest axis scale enlarges start distance, speed and sprite size alike; gravity is not
    // scaled.
    const float grow = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    particles_.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // A direction within `spread` of up, evenly over the cap of the sphere.
        const float cosTilt = 1.0f - Random01() * (1.0f - std::cos(maxTilt));
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        const float around = 2.0f * std::numbers::pi_v<float> * Random01();
        const Vec3 dir =
            turn * Vec3(sinTilt * std::cos(around), cosTilt, sinTilt * std::sin(around));
        Particle p;
        p.position = origin + dir * (radius * grow * Random01());
        p.velocity = dir * glm::mix(speed.x, speed.y, Random01()) * grow;
        // The floor keeps life above zero, since drawing divides age by it.
        p.life = std::max(glm::mix(lifetime.x, lifetime.y, Random01()), 0.01f);
        p.spin = 2.0f * std::numbers::pi_v<float> * Random01();
        p.sizeJitter = (0.75f + 0.5f * Random01()) * grow;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Advance(float dt) {
    clock_ += dt;
    if (!launched_ && clock_ >= delay) {
        Launch();
    }
    // Exponential decay makes the slowdown independent of the frame rate: with drag 1, one step of
    // a second or two of half a second both leave about 37% of the speed.
    const float keep = std::exp(-std::max(drag, 0.0f) * dt);
    for (Particle& p : particles_) {
        p.velocity *= keep;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace rg
