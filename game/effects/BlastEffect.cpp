/*
 * Plays an explosion built from the objects it refers to, then destroys its own object once
 * `duration` has passed. The first frame captures each part's resting pose and alpha, gives its
 * renderers private materials, finds the floor and shows the state at time 0. After that, each
 * frame adds to the age and calls Animate. Flash, fireball, smoke and scorch are worked out from
 * the age alone, while debris is moved step by step and so depends on the frame's dt.
 */
#include "game/effects/BlastEffect.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameplayRanges.h"
#include "game/core/Layers.h"

namespace rg::game {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Fast at first, then slowing: 0.5 gives 0.75. Input outside 0..1 is clamped, so callers may pass
// a time ratio that runs past 1.
float EaseOut(float v) {
    const float u = 1 - Clamp01(v);
    return 1 - u * u;
}

}  // namespace

RG_REGISTER_COMPONENT(BlastEffect, "BlastEffect") {
    t.Field("flash", &BlastEffect::flash);
    t.Field("fireball", &BlastEffect::fireball);
    t.Field("smoke", &BlastEffect::smoke);
    t.Field("debris", &BlastEffect::debris);
    t.Field("scorch", &BlastEffect::scorch);
    t.Field("duration", &BlastEffect::duration, 0.0f, ranges::kMaxSeconds);
    t.Field("debrisSpeed", &BlastEffect::debrisSpeed, 0.0f, ranges::kMaxSpeed);
    t.Field("smokeRise", &BlastEffect::smokeRise);
}

BlastEffect::Part BlastEffect::Capture(Transform& t) {
    Part part;
    part.object = ObjectRef(&t.gameObject());
    part.baseScale = t.localScale();
    part.basePosition = t.localPosition();
    RenderSystem* render = t.gameObject().engine().GetSystem<RenderSystem>();
    for (MeshRenderer* r : t.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // A material known only by name has to be resolved before the copy below, or the renderer
        // would get the plain fallback instead.
        if (!r->material && render && !r->materialName.empty()) {
            r->material = render->GetMaterial(r->materialName);
        }
        // A copy of its own, so fading this blast leaves every other user of the material alone.
        r->material = r->material ? std::make_shared<Material>(*r->material)
                                  : std::make_shared<Material>("Blast", MaterialShader::Unlit);
        // Renderers and alphas are added in pairs, because Fade matches them by index.
        part.renderers.emplace_back(r);
        part.baseAlpha.push_back(r->material->color().a);
    }
    return part;
}

// Scales the captured alpha, not the current one, so calls each frame don't compound: a base of
// 0.5 faded to 0.5 is 0.25 however often it is set. Renderers that have gone away are skipped.
void BlastEffect::Fade(Part& part, float alpha) {
    for (size_t i = 0; i < part.renderers.size(); ++i) {
        if (MeshRenderer* r = part.renderers[i].get(); r && r->material) {
            Color c = r->material->color();
            c.a = part.baseAlpha[i] * Clamp01(alpha);
            r->material->SetColor(c);
        }
    }
}

void BlastEffect::OnFirstFrame() {
    if (GameObject* o = flash.get()) {
        flash_ = Capture(o->transform());
    }
    if (GameObject* o = fireball.get()) {
        fireball_ = Capture(o->transform());
    }
    if (GameObject* o = scorch.get()) {
        scorch_ = Capture(o->transform());
    }
    if (GameObject* o = smoke.get()) {
        // Each puff is captured as its own part so it can drift away from the centre separately.
        for (Transform* puff : o->transform().children()) {
            smoke_.push_back(Capture(*puff));
        }
    }
    Random& random = engine().random();
    if (GameObject* o = debris.get()) {
        for (Transform* chunk : o->transform().children()) {
            Part part = Capture(*chunk);
            // Outwards along where the chunk sits, always upwards, a little scattered.
            Vec3 out = chunk->localPosition();
            out.y = 0;
            // A chunk sitting straight above or below the centre has no outward direction, so it
            // gets a random one.
            if (glm::length(out) < 1e-4f) {
                out = Vec3(random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f));
            }
            // The tiny offset keeps a zero vector from being normalised. Adding 0.8 to 1.6 upwards
            // to a horizontal direction of length 1 launches chunks at roughly 39 to 58 degrees.
            const Vec3 dir = glm::normalize(glm::normalize(out + Vec3(1e-4f, 0, 0)) +
                                            Vec3(0, random.Range(0.8f, 1.6f), 0));
            part.velocity = dir * debrisSpeed * random.Range(0.6f, 1.1f);
            part.spin = Vec3(random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f), 0);
            debris_.push_back(std::move(part));
        }
    }
    LayScorch();
    Animate(0, 0);
}

void BlastEffect::LayScorch() {
    const Vec3 centre = transform().position();
    // Starts above the centre and reaches equally far below it, so ground slightly higher than the
    // blast is found as well.
    const RaycastHit floor = PhysicsWorld::Of(engine()).Raycast(
        centre + Vec3(0, kFloorSearch, 0), Vec3(0, -1, 0), 2 * kFloorSearch,
        QueryFilter{.layerMask = 1u << Layer::Ground, .triggers = TriggerRule::Ignore});
    // Set before the early returns, since debris needs a height to land on even without a scorch
    // mark. With no ground found, it stops at the blast's own height.
    floorY_ = floor ? floor.point.y : centre.y;
    Transform* mark = scorch_.transform();
    if (!mark) {
        return;
    }
    if (!floor) {
        mark->gameObject().SetActive(false);  // a blast in mid-air leaves no mark
        return;
    }
    // Just above the floor, lying flat whatever the blast's own turn.
    mark->SetPosition(floor.point + Vec3(0, 0.02f, 0));
    mark->SetRotation(Quat(1, 0, 0, 0));
}

void BlastEffect::OnFrame() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    age_ += dt;
    if (age_ >= duration) {
        engine().Destroy(gameObject());
        return;
    }
    Animate(age_, dt);
}

void BlastEffect::Animate(float t, float dt) {
    if (Transform* f = flash_.transform()) {
        const bool on = t < kFlashTime;
        f->gameObject().SetActive(on);
        if (on) {
            // Grows from 0.6 to 1.4 times its size while fading out; halfway through it is at 1.0
            // with half its alpha.
            f->SetLocalScale(flash_.baseScale * (0.6f + 0.8f * t / kFlashTime));
            Fade(flash_, 1 - t / kFlashTime);
        }
    }
    if (Transform* f = fireball_.transform()) {
        const bool on = t < kFireTime;
        f->gameObject().SetActive(on);
        if (on) {
            // Swells from 0.35 to full size by kGrowTime, at full alpha, then holds that size and
            // fades until kFireTime.
            f->SetLocalScale(fireball_.baseScale * (0.35f + 0.65f * EaseOut(t / kGrowTime)));
            Fade(fireball_, 1 - Clamp01((t - kGrowTime) / (kFireTime - kGrowTime)));
        }
    }
    // Smoke starts as the fireball peaks, rises and spreads, and has thinned out at the end.
    const float smokeStart = kGrowTime * 0.5f;
    for (Part& puff : smoke_) {
        Transform* p = puff.transform();
        if (!p) {
            continue;
        }
        const float s = std::max(0.0f, t - smokeStart);
        // The lower bound avoids dividing by zero or less when the effect is too short to reach
        // the smoke's start.
        const float life = Clamp01(s / std::max(0.01f, duration - smokeStart));
        p->gameObject().SetActive(t >= smokeStart);
        // Besides rising, each puff moves outwards by up to 40% of its own offset from the centre.
        p->SetLocalPosition(puff.basePosition + Vec3(0, smokeRise * s, 0) +
                            puff.basePosition * 0.4f * EaseOut(life));
        p->SetLocalScale(puff.baseScale * (0.5f + 1.3f * EaseOut(life)));
        // The smaller of two ramps wins: a fade-in over 0.2 seconds and a fade-out over the puff's
        // life.
        Fade(puff, std::min(Clamp01(s / 0.2f), 1 - life));
    }
    // Debris flies on ballistic arcs in the effect's own space and stops where it meets the floor.
    const float scale = std::max(1e-3f, transform().localScale().y);
    for (Part& chunk : debris_) {
        Transform* c = chunk.transform();
        if (!c) {
            continue;
        }
        if (!chunk.landed && dt > 0) {
            // Velocity is in local units, so gravity is divided by the scale: at scale 2 a chunk
            // gets half the local acceleration, which looks the same in the world.
            chunk.velocity.y += PhysicsWorld::kGravity.y / scale * dt;
            c->SetLocalPosition(c->localPosition() + chunk.velocity * dt);
            c->SetLocalRotation(c->localRotation() * QuatFromEuler(chunk.spin * dt));
            // Compared in world space, where floorY_ was measured. Requiring a downward velocity
            // lets a chunk that starts at or below the floor fly up first.
            if (c->position().y <= floorY_ && chunk.velocity.y < 0) {
                Vec3 p = c->position();
                p.y = floorY_;
                c->SetPosition(p);
                chunk.landed = true;
            }
        }
        // Debris fades over the last 0.6 seconds: with a duration of 2, alpha is halved at 1.7.
        Fade(chunk, Clamp01((duration - t) / 0.6f));
    }
    // The scorch mark stays dark until the last second.
    if (scorch_.transform()) {
        Fade(scorch_, Clamp01((duration - t) / 1.0f));
    }
}

}  // namespace rg::game
