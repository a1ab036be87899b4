/*
 * Flings the direct children of an object outward and resizes them until the object's time is up.
 * The first frame draws a direction and speed for each child from a generator seeded by the
 * object's position, and stores them with the child's own scale. Each later step works from those
 * stored pieces, so a child added afterwards is not animated, and one destroyed early is skipped.
 */
#include "game/effects/EffectBurst.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "game/core/GameplayRanges.h"

namespace rg::game {

RG_REGISTER_COMPONENT(EffectBurst, "EffectBurst") {
    t.Field("lifetime", &EffectBurst::lifetime, 0.0f, ranges::kMaxSeconds);
    t.Field("speed", &EffectBurst::speed, 0.0f, ranges::kMaxSpeed);
    t.Field("spread", &EffectBurst::spread);
    t.Field("gravity", &EffectBurst::gravity);
    t.Field("drag", &EffectBurst::drag);
    t.Field("endScale", &EffectBurst::endScale);
    t.Field("spin", &EffectBurst::spin);
}

namespace {

// The look of an effect needs no shared generator: a hash of where it appears is random enough,
// and leaves the game's own random sequence (and so every replay) untouched.
class Scatter {
  public:
    explicit Scatter(const Vec3& p)
        : state_(((std::bit_cast<uint32_t>(p.x) * 73856093u) ^
                  (std::bit_cast<uint32_t>(p.y) * 19349663u) ^
                  (std::bit_cast<uint32_t>(p.z) * 83492791u)) |
                 1u) {}
    // An xorshift step never turns a nonzero state into zero, which is why the seed has its lowest
    // bit set. The top 24 bits fit a float exactly, so the result stays below 1.
    float Next() {  // in [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_ >> 8) / float(1u << 24);
    }

  private:
    uint32_t state_;
};

}  // namespace

void EffectBurst::OnFirstFrame() {
    Transform& self = transform();
    Scatter scatter(self.position());
    // The axes are read before the random roll, so the cone is built on the unrolled orientation.
    const Vec3 forward = self.forward();
    const Vec3 right = self.right();
    const Vec3 up = self.up();
    if (spin) {
        const float roll = scatter.Next() * 360.0f;
        self.SetLocalRotation(self.localRotation() *
                              glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1)));
    }
    const float maxAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (Transform* child : self.children()) {
        Piece piece{ObjectRef(&child->gameObject()), Vec3(0), child->localScale()};
        if (speed > 0) {
            // The square root spreads pieces about evenly over the cone instead of crowding them
            // at its middle: with a spread of 60, a draw of 0.25 gives 30 degrees, not 15.
            const float angle = maxAngle * std::sqrt(scatter.Next());
            const float around = scatter.Next() * 2 * std::numbers::pi_v<float>;
            const Vec3 dir = forward * std::cos(angle) +
                             (right * std::cos(around) + up * std::sin(around)) * std::sin(angle);
            // Speeds run from 45% of the setting up to just under all of it, so 4 gives 1.8 to 4.
            piece.velocity = dir * speed * (0.45f + 0.55f * scatter.Next());
            // A nearly vertical direction is almost parallel to world up and would leave the look
            // rotation undefined, so another up vector is used.
            child->SetRotation(LookRotation(dir, std::abs(dir.y) > 0.99f ? right : Vec3(0, 1, 0)));
        }
        pieces_.push_back(piece);
    }
}

void EffectBurst::OnFrame() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    age_ += dt;
    // Leaving here also guards the division below: a lifetime of 0 ends on the first step.
    if (age_ >= lifetime) {
        engine().Destroy(gameObject());
        return;
    }
    const float f = age_ / lifetime;
    // Eases out, changing fastest at the start: halfway through, with endScale 0, the size is
    // already 1 - 0.75 = 0.25.
    const float size = 1.0f + (endScale - 1.0f) * (1.0f - (1.0f - f) * (1.0f - f));
    // Without the floor, a long frame would reverse the motion: drag 3 over 0.5 s gives -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Piece& piece : pieces_) {
        GameObject* object = piece.object.get();
        if (!object) {
            continue;
        }
        Transform& t = object->transform();
        if (glm::length(piece.velocity) > 0 || gravity > 0) {
            piece.velocity = piece.velocity * keep + Vec3(0, -gravity * dt, 0);
            t.SetPosition(t.position() + piece.velocity * dt);
        }
        // Scaling from the stored size keeps the factor from compounding over frames.
        t.SetLocalScale(piece.scale * std::max(size, 0.0f));
    }
}

}  // namespace rg::game
