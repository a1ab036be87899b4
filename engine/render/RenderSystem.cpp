#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/SunShadow.h"

namespace rg {

namespace {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Radius of the sphere around the origin that holds a primitive (see Mesh.h for the sizes).
float LocalRadius(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            // sqrt(0.75) = 0.86603, rounded up so that a corner cannot stick out of the sphere and
            // be culled early.
            return 0.8661f;  // half the cube's diagonal
        case PrimitiveType::Sphere:
            return 0.5f;
        case PrimitiveType::Capsule:
            return 1.0f;  // the tips
        case PrimitiveType::Cylinder:
        case PrimitiveType::Cone:
        case PrimitiveType::Plane:
            return 0.7072f;  // a rim point: half across and half up
    }
    return 1.0f;
}

/// The six planes (x, y, z, w: inside where dot(xyz, p) + w >= 0) of a clip matrix.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    // GLM indexes by column first, so a row has to be picked out of the four columns.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w in clip space, and the same for y and z. With x =
    // dot(row0, p) and w = dot(row3, p), the two x limits become row3 + row0 and row3 - row0.
    std::array<Vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1,
                               row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes) {
        // With a unit normal, dot + w is a distance in world units, which Cull can compare with a
        // radius.
        p /= glm::length(Vec3(p));
    }
    return planes;
}

/// Return whether a mesh is worth drawing into the sun's map: solid, lit, and not a ground
/// cover (a slab much wider than it is tall, under 1.2 m: floors, roads, markings), whose shadow
/// would fall on nothing but itself and which would fill the whole map.
bool CastsSunShadow(const MeshDraw& m) {
    if (m.shader != MaterialShader::Lit || m.color.a < 1.0f) {
        return false;
    }
    const Vec3 half = m.mesh == PrimitiveType::Plane ? Vec3(0.5f, 0, 0.5f) : Vec3(0.5f);
    Vec3 extent(0);  // world half-extents of the mesh's box
    for (int axis = 0; axis < 3; ++axis) {
        extent += glm::abs(Vec3(m.model[axis])) * half[axis];
    }
    const float height = 2 * extent.y;
    const float width = 2 * std::max(extent.x, extent.z);
    return !(height < 1.2f && width > 10 * height);
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {}

std::shared_ptr<Material> RenderSystem::GetMaterial(const std::string& name) {
    // An existing material returns before the file is looked at, so colours or floats changed
    // during the run are not reset by a later request.
    if (auto m = materials_.Find(name)) {
        return m;
    }
    auto m = materials_.Get(name);
    Engine* engine = Engine::TryCurrent();
    if (Resources* res = engine ? engine->GetSystem<Resources>() : nullptr) {
        const std::string path = "Materials/" + name;
        // A name without a file is allowed and keeps the default look.
        if (res->Exists(path)) {
            res->Load<MaterialAsset>(path)->ApplyTo(*m);
        }
    }
    return m;
}

std::vector<const Camera*> RenderSystem::CamerasToDraw() const {
    std::vector<const Camera*> cameras;
    for (const Camera* c : Engine::Current().FindAll<Camera>()) {
        if (c->enabled()) {
            cameras.push_back(c);
        }
    }
    // Stable: cameras of equal depth draw in creation order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // A camera that clears to a solid colour covers the whole screen (a post-process pass draws
    // its image over all of it too), so nothing drawn before it can show.
    const auto last = std::find_if(cameras.rbegin(), cameras.rend(), [](const Camera* c) {
        return c->clearFlags == ClearFlags::SolidColor;
    });
    if (last != cameras.rend()) {
        // base() points one past the camera found, so prev() gives that camera and the erase stops
        // just short of it. In depth order, solid A, other B, solid C, other D leaves C and D.
        cameras.erase(cameras.begin(), std::prev(last.base()));
    }
    return cameras;
}

void RenderSystem::Render(const Time& time) {
    const auto start = std::chrono::steady_clock::now();
    Engine& engine = Engine::Current();
    int width = 540, height = 960;
    if (const Screen* s = engine.GetSystem<Screen>()) {
        width = s->width();
        height = s->height();
    }
    if (!drawing_) {
        ++framesDrawn_;
        return;
    }
    if (shadowAheadCamera_) {
        // The last frame's map was not drawn ahead, so this frame's sun camera draws its own.
        shadowAheadCamera_ = nullptr;
        DropShadow();
    }
    device_->BeginFrame(width, height);
    shadowDrawn_ = false;
    if (device_->drawsPixels()) {
        FollowActiveSceneLook();
        AdvanceParticles(static_cast<float>(time.deltaTime));
        const auto cameras = CamerasToDraw();
        if (!cameras.empty()) {
            GatherRenderers();
        }
        for (const Camera* c : cameras) {
            DrawCamera(*c, float(width) / float(height));
        }
        shadowAheadAspect_ = float(width) / float(height);
        device_->FinishScene();
    }
    ++framesDrawn_;
    lastRenderMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::GatherRenderers() {
    candidates_.clear();
    for (MeshRenderer* r : Engine::Current().FindAll<MeshRenderer>()) {
        if (!r->enabled()) {
            continue;
        }
        if (!r->material && !r->materialName.empty()) {
            r->material = GetMaterial(r->materialName);  // made before the render system
        }
        const Material* m = r->material.get();
        Candidate c;
        c.draw = {r->transform().localToWorld(), r->mesh, m ? m->color() : Color{},
                  m ? m->shader() : MaterialShader::Lit};
        if (m) {
            c.draw.rim = m->GetFloat("_rim");
            c.draw.pattern =
                static_cast<SurfacePattern>(std::clamp(static_cast<int>(m->GetFloat("_pattern")), 0,
                                                       static_cast<int>(SurfacePattern::Tiles)));
            c.draw.patternScale = m->GetFloat("_patternScale", 1.0f);
        }
        const Mat4& w = c.draw.model;
        const float scale =
            std::max({glm::length(Vec3(w[0])), glm::length(Vec3(w[1])), glm::length(Vec3(w[2]))});
        c.centre = Vec3(w[3]);
        c.radius = LocalRadius(r->mesh) * scale;
        candidates_.push_back(c);
    }
}

void RenderSystem::Cull(const Mat4& viewProjection) {
    meshes_.clear();
    const auto planes = FrustumPlanes(viewProjection);
    for (const Candidate& c : candidates_) {
        const bool inside = std::all_of(planes.begin(), planes.end(), [&](const Vec4& p) {
            // Drops a mesh only when its whole sphere lies behind one plane: with radius 1, a
            // centre 0.5 behind stays and one 1.5 behind goes. Some meshes just outside a frustum
            // corner still pass, which costs a draw but hides nothing.
            return glm::dot(Vec3(p), c.centre) + p.w >= -c.radius;
        });
        if (inside) {
            meshes_.push_back(c.draw);
        }
    }
}

std::span<const MeshDraw> RenderSystem::VisibleMeshes(const Camera& camera, float aspect) {
    // Gathers anew, so it does not need Render to have run. The returned span views meshes_ and is
    // overwritten by the next cull.
    GatherRenderers();
    Cull(camera.projectionMatrix(aspect) * camera.viewMatrix());
    return meshes_;
}

void RenderSystem::GatherLines(const Vec3& eye, float metresPerPixel) {
    lines_.clear();
    for (const LineRenderer* l : Engine::Current().FindAll<LineRenderer>()) {
        if (!l->enabled() || l->positions.size() < 2) {
            continue;
        }
        const auto [a, b] = l->worldPositions();
        // A band across the line, turned towards the camera.
        Vec3 side = glm::cross(b - a, eye - a);
        const float len = glm::length(side);
        if (len < 1e-6f) {
            continue;
        }
        // Never thinner than a pixel and a half where it is farthest, so a far aim line or
        // tracer does not break into dashes.
        const float far = std::max(glm::length(a - eye), glm::length(b - eye));
        side *= 0.5f * std::max(l->width, 1.5f * metresPerPixel * far) / len;
        const Color c = l->material ? Multiply(l->color, l->material->color()) : l->color;
        lines_.push_back({{a - side, b - side, b + side, a + side}, c});
    }
}

void RenderSystem::FollowActiveSceneLook() {
    Scene& scene = Engine::Current().scenes().activeScene();
    if (scene.handle() == lookSceneHandle_) {
        return;
    }
    lookSceneHandle_ = scene.handle();
    DropShadow();  // cast by another scene
    const SceneSettings* file = scene.FindData<SceneSettings>();
    if (!file) {
        return;  // a scene built in code sets the look itself
    }
    settings_.fog = file->fog.enabled;
    settings_.fogColor = file->fog.color;
    settings_.fogStart = file->fog.start;
    settings_.fogEnd = file->fog.end;
    const SkyLookSettings& sky = file->sky;
    settings_.sky.enabled = sky.enabled;
    if (!sky.enabled) {
        return;
    }
    settings_.sky.zenith = sky.zenith;
    settings_.sky.horizon = sky.horizon;
    settings_.sky.ground = sky.ground;
    if (glm::length(sky.sun) > 1e-4f) {
        settings_.lightDirection = glm::normalize(sky.sun);
    }
    settings_.lightColor = sky.sunColor;
    settings_.ambient = sky.ambient;
    settings_.shadows.enabled = sky.shadows;
}

void RenderSystem::GatherShadowCasters(const Camera& camera, float aspect) {
    casters_.clear();
    const ShadowSettings& shadows = settings_.shadows;
    const ShadowViewSlice slice{camera.viewMatrix(), camera.fieldOfView, aspect,
                                camera.nearClipPlane,
                                std::min(shadows.distance, camera.farClipPlane)};
    sunViewProjection_ = FitSunToView(slice, settings_.lightDirection, shadows.mapSize);
    const auto sunPlanes = FrustumPlanes(sunViewProjection_);
    // The sun's map holds a sphere around the view's first metres, far more than the view sees
    // of them. A caster counts only if its shadow can fall inside the view: its sphere swept
    // `casterReach` metres along the light crosses the view's frustum cut at the shadows' end.
    const auto viewPlanes = FrustumPlanes(
        glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane,
                         std::max(slice.distance, camera.nearClipPlane + 0.1f)) *
        slice.view);
    const Vec3 sweep = glm::normalize(settings_.lightDirection) * shadows.casterReach;
    for (const Candidate& c : candidates_) {
        if (!CastsSunShadow(c.draw)) {
            continue;
        }
        const bool inMap = std::all_of(sunPlanes.begin(), sunPlanes.end(), [&](const Vec4& p) {
            return glm::dot(Vec3(p), c.centre) + p.w >= -c.radius;
        });
        const bool fallsInView =
            std::all_of(viewPlanes.begin(), viewPlanes.end(), [&](const Vec4& p) {
                const Vec3 n(p);
                return std::max(glm::dot(n, c.centre), glm::dot(n, c.centre + sweep)) + p.w >=
                       -c.radius;
            });
        if (inMap && fallsInView) {
            casters_.push_back(c.draw);
        }
    }
}

bool RenderSystem::HeldShadowFits(const Camera& camera) const {
    if (!heldShadow_.valid) {
        return false;
    }
    // A map drawn a frame ago still holds the view unless the camera jumped (a cut, a new post).
    const Vec3 forward = -Vec3(glm::inverse(camera.viewMatrix())[2]);
    return glm::length(camera.transform().position() - heldShadow_.eye) < 1.5f &&
           glm::dot(glm::normalize(forward), heldShadow_.forward) > 0.985f;
}

void RenderSystem::HoldShadow(const Camera& camera) {
    const Vec3 forward = -Vec3(glm::inverse(camera.viewMatrix())[2]);
    heldShadow_ = {true, camera.transform().position(), glm::normalize(forward)};
}

void RenderSystem::DropShadow() {
    if (heldShadow_.valid) {
        device_->DropShadowMap();
    }
    heldShadow_ = {};
}

void RenderSystem::DrawAhead() {
    if (const Camera* camera = std::exchange(shadowAheadCamera_, nullptr)) {
        DrawShadowAhead(*camera, shadowAheadAspect_);
    }
}

void RenderSystem::DrawShadowAhead(const Camera& camera, float aspect) {
    GatherShadowCasters(camera, aspect);
    device_->DrawShadowMapAhead(sunViewProjection_, casters_, settings_);
    HoldShadow(camera);
}

void RenderSystem::AdvanceParticles(float dt) {
    for (ParticleEmitter* e : Engine::Current().FindAll<ParticleEmitter>()) {
        if (e->enabled()) {
            e->Advance(dt);
        }
    }
}

void RenderSystem::GatherParticles(const Vec3& eye) {
    particles_.clear();
    for (const ParticleEmitter* e : Engine::Current().FindAll<ParticleEmitter>()) {
        if (!e->enabled()) {
            continue;
        }
        for (const ParticleEmitter::Particle& p : e->particles()) {
            const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            const Color& a = e->startColor;
            const Color& b = e->endColor;
            const Color c{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                          a.a + (b.a - a.a) * t};
            if (c.a <= 0.0f) {
                continue;
            }
            const float size = (e->size.x + (e->size.y - e->size.x) * t) * p.sizeJitter;
            particles_.push_back({p.position, p.velocity, size, p.spin, t, c, e->shape, e->blend});
        }
    }
    // Covering ones far to near, then the glowing ones (their order does not matter).
    const auto far = [&](const ParticleDraw& x, const ParticleDraw& y) {
        if (x.blend != y.blend) {
            return x.blend == ParticleBlend::Alpha;
        }
        return glm::length(x.position - eye) > glm::length(y.position - eye);
    };
    std::sort(particles_.begin(), particles_.end(), far);
}

void RenderSystem::DrawCamera(const Camera& camera, float aspect) {
    const Mat4 view = camera.viewMatrix();
    Mat4 projection = camera.projectionMatrix(aspect);
    const Material* post = nullptr;
    if (auto* pass = camera.gameObject().GetComponent<PostProcessPass>(); pass && pass->enabled()) {
        if (!pass->material && !pass->materialName.empty()) {
            pass->material = GetMaterial(pass->materialName);
        }
        post = pass->material.get();
    }
    if (post && post->shader() == MaterialShader::ScreenJitter && post->color() == Color{}) {
        // A plain shift of the image moves the lens instead: the same picture (with the scene
        // beyond the old edge in place of its smeared last pixels), and no second pass over it.
        const Vec3 shift(-2.0f * post->GetFloat("_offsetX"), -2.0f * post->GetFloat("_offsetY"), 0);
        projection = glm::translate(Mat4(1), shift) * projection;
        post = nullptr;
    }
    // The first camera that clears the screen is the sun's: it uses the map drawn ahead at the
    // end of the last frame while that still fits, and has the next one drawn after the frame's
    // cameras; else (the first frame of a scene, after a cut) it draws one now.
    bool castsNow = false;
    if (!settings_.shadows.enabled) {
        DropShadow();
    } else if (!shadowDrawn_ && camera.clearFlags == ClearFlags::SolidColor) {
        shadowDrawn_ = true;
        if (HeldShadowFits(camera)) {
            shadowAheadCamera_ = &camera;
        } else {
            DropShadow();
            GatherShadowCasters(camera, aspect);
            HoldShadow(camera);
            castsNow = true;
        }
    }
    Cull(projection * view);
    const Vec3 eye = camera.transform().position();
    const float height = std::max(camera.pixelSize().y, 1.0f);
    GatherLines(eye, 2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f) / height);
    GatherParticles(eye);
    CameraView cameraView;
    cameraView.view = view;
    cameraView.projection = projection;
    cameraView.position = eye;
    cameraView.background = camera.backgroundColor;
    cameraView.clear = camera.clearFlags;
    cameraView.post = post;
    if (castsNow) {
        cameraView.sunViewProjection = sunViewProjection_;
        cameraView.shadowCasters = casters_;
    }
    cameraView.particles = particles_;
    device_->DrawCamera(cameraView, meshes_, lines_, settings_);
}

void RenderSystem::SaveScreenshot(const std::string& path) {
    // A device without pixels would hand back a blank image, so this throws rather than writing
    // one.
    if (!device_->drawsPixels()) {
        throw std::runtime_error("cannot write the screenshot \"" + path +
                                 "\": nothing is drawn without a window");
    }
    if (!WritePng(path, device_->ReadPixels())) {
        throw std::runtime_error("cannot write the screenshot \"" + path + "\"");
    }
}

}  // namespace rg
