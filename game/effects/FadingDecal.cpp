/*
 * Gives each renderer below the object a private copy of its material, then lowers the alpha of
 * those copies as the mark nears its end. Renderers and their starting alphas sit in two lists
 * that share an index, so they must be filled together.
 */
#include "game/effects/FadingDecal.h"

#include <algorithm>
#include <memory>

#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace rg::game {

RG_REGISTER_COMPONENT(FadingDecal, "FadingDecal") {
    t.Field("life", &FadingDecal::life, 0.0f, ranges::kMaxSeconds);
    t.Field("fade", &FadingDecal::fade, 0.0f, ranges::kMaxSeconds);
}

void FadingDecal::OnFirstFrame() {
    RenderSystem* render = engine().GetSystem<RenderSystem>();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // A renderer known only by material name is resolved first, so that there is something to
        // copy.
        if (!r->material && render && !r->materialName.empty()) {
            r->material = render->GetMaterial(r->materialName);
        }
        if (r->material) {
            r->material = std::make_shared<Material>(*r->material);
            renderers_.emplace_back(r);
            baseAlpha_.push_back(r->material->color().a);
        }
    }
}

void FadingDecal::OnFrame() {
    age_ += static_cast<float>(engine().time().deltaTime);
    if (age_ >= life) {
        engine().Destroy(gameObject());
        return;
    }
    // With life 5 and fade 1.5 this stays 1 until 3.5 s and is 0.5 at 4.25 s. The small minimum
    // avoids dividing by a fade of 0.
    const float left = std::clamp((life - age_) / std::max(fade, 1e-3f), 0.0f, 1.0f);
    for (size_t i = 0; i < renderers_.size(); ++i) {
        if (MeshRenderer* r = renderers_[i].get(); r && r->material) {
            Color c = r->material->color();
            c.a = baseAlpha_[i] * left;
            r->material->SetColor(c);
        }
    }
}

}  // namespace rg::game
