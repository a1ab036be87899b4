#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessPass.h"

namespace rg {

namespace {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {}

std::shared_ptr<Material> RenderSystem::GetMaterial(const std::string& name) {
    if (auto m = materials_.Find(name)) {
        return m;
    }
    auto m = materials_.Get(name);
    Engine* engine = Engine::TryCurrent();
    if (Resources* res = engine ? engine->GetSystem<Resources>() : nullptr) {
        const std::string path = "Materials/" + name;
        if (res->Exists(path)) {
            res->Load<MaterialAsset>(path)->ApplyTo(*m);
        }
    }
    return m;
}

void RenderSystem::Render(const Time& /*time*/) {
    Engine& engine = Engine::Current();
    int width = 540, height = 960;
    if (const Screen* s = engine.GetSystem<Screen>()) {
        width = s->width();
        height = s->height();
    }
    device_->BeginFrame(width, height);
    auto cameras = engine.FindAll<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
    // Stable: cameras of equal depth draw in creation order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* c : cameras) {
        DrawCamera(*c, float(width) / float(height));
    }
    ++framesDrawn_;
}

void RenderSystem::DrawCamera(const Camera& camera, float aspect) {
    Engine& engine = camera.engine();
    meshes_.clear();
    lines_.clear();
    for (MeshRenderer* r : engine.FindAll<MeshRenderer>()) {
        if (!r->enabled()) {
            continue;
        }
        if (!r->material && !r->materialName.empty()) {
            r->material = GetMaterial(r->materialName);  // made before the render system
        }
        const Material* m = r->material.get();
        meshes_.push_back({r->transform().localToWorld(), r->mesh, m ? m->color() : Color{},
                           m ? m->shader() : MaterialShader::Lit});
    }
    const Vec3 eye = camera.transform().position();
    for (const LineRenderer* l : engine.FindAll<LineRenderer>()) {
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
        side *= 0.5f * l->width / len;
        const Color c = l->material ? Multiply(l->color, l->material->color()) : l->color;
        lines_.push_back({{a - side, b - side, b + side, a + side}, c});
    }
    const Material* post = nullptr;
    if (auto* pass = camera.gameObject().GetComponent<PostProcessPass>(); pass && pass->enabled()) {
        if (!pass->material && !pass->materialName.empty()) {
            pass->material = GetMaterial(pass->materialName);
        }
        post = pass->material.get();
    }
    const CameraView view{camera.viewMatrix(),
                          camera.projectionMatrix(aspect),
                          eye,
                          camera.backgroundColor,
                          camera.clearFlags,
                          post};
    device_->DrawCamera(view, meshes_, lines_, settings_);
}

void RenderSystem::SaveScreenshot(const std::string& path) {
    if (!device_->drawsPixels()) {
        throw std::runtime_error("cannot write the screenshot \"" + path +
                                 "\": nothing is drawn without a window");
    }
    if (!WritePng(path, device_->ReadPixels())) {
        throw std::runtime_error("cannot write the screenshot \"" + path + "\"");
    }
}

}  // namespace rg
