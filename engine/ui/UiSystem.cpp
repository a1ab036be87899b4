#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"

namespace rg {

namespace {

void CollectGraphics(const Transform& t, std::vector<Graphic*>& out) {
    const GameObject& o = t.gameObject();
    if (!o.activeSelf() || o.destroyRequested()) {
        return;
    }
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (g->enabled()) {
            out.push_back(g);
        }
    }
    for (const Transform* child : t.children()) {
        CollectGraphics(*child, out);
    }
}

bool HitBy(const Graphic& g, const Vec2& screen) {
    if (!g.enabled() || !g.raycastTarget) {
        return false;
    }
    // The point first: it rules out most graphics, and the groups' walk up the tree costs more.
    const RectTransform* rt = g.rectTransform();
    return rt && rt->ContainsScreenPoint(screen) && AlphaGroup::BlocksRaycastsOf(g.gameObject());
}

// The last graphic in draw order below `t` that `screen` hits: CollectGraphics' order walked
// backwards (children last to first, then the object's own graphics), stopping at the first hit.
// Only the objects in `hit` hold a graphic the point hits, so only theirs are looked at.
Graphic* TopmostHit(const Transform& t, const Vec2& screen,
                    const std::unordered_set<const GameObject*>& hit) {
    const GameObject& o = t.gameObject();
    if (!o.activeSelf() || o.destroyRequested()) {
        return nullptr;
    }
    const auto& children = t.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* g = TopmostHit(**it, screen, hit)) {
            return g;
        }
    }
    if (!hit.contains(&o)) {
        return nullptr;
    }
    return o.LastComponentWhere<Graphic>([&](const Graphic& g) { return HitBy(g, screen); });
}

std::vector<Canvas*> RootCanvases() {
    auto canvases = Engine::Current().FindAll<Canvas>();
    // A canvas inside another is laid out and drawn as part of it.
    std::erase_if(canvases, [](const Canvas* c) {
        const Transform* p = c->transform().parent();
        return !c->enabled() || (p && p->gameObject().GetComponentInParent<Canvas>());
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

}  // namespace

UiSystem::UiSystem() = default;

// Textures are not released here: the device may already be gone (systems are torn down in
// order), and the window's context frees them with itself.
UiSystem::~UiSystem() = default;

RenderDevice& UiSystem::device() {
    Engine* e = Engine::TryCurrent();
    RenderSystem* r = e ? e->GetSystem<RenderSystem>() : nullptr;
    RenderDevice& d = r ? r->device() : static_cast<RenderDevice&>(fallback_);
    if (&d != texturesDevice_) {
        icons_.clear();
        labelTextures_.clear();
        texturesDevice_ = &d;
    }
    return d;
}

void UiSystem::Layout() {
    const Screen* screen = Engine::Current().GetSystem<Screen>();
    for (Canvas* c : RootCanvases()) {
        if (screen) {
            c->FitScreen(screen->width(), screen->height());
        }
        if (auto* rt = c->gameObject().GetComponent<RectTransform>()) {
            rt->LayoutBranch();
        }
    }
}

void UiSystem::BeginFrame(const Time& /*time*/) {
    // Rect transforms lay out themselves and their children when they change; only a new
    // screen size remains to be seen (a canvas that changes size lays out its whole tree).
    if (const Screen* screen = Engine::Current().GetSystem<Screen>()) {
        for (Canvas* c : RootCanvases()) {
            c->FitScreen(screen->width(), screen->height());
        }
    }
    DeliverPointer();
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (Canvas* c : RootCanvases()) {
        CollectGraphics(c->transform(), out);
    }
    return out;
}

Graphic* UiSystem::Raycast(const Vec2& screen) const {
    // The graphics the point hits first, from the engine's list of them: most of the interface's
    // objects hold none, and usually none or one is hit. Every graphic the walk below could
    // return is among them (it is on a live object of a loaded scene), so the walk, which only
    // settles which is drawn last, looks at no other object's components.
    std::unordered_set<const GameObject*> hit;
    for (const Graphic* g : Engine::Current().FindAll<Graphic>()) {
        if (HitBy(*g, screen)) {
            hit.insert(&g->gameObject());
        }
    }
    if (hit.empty()) {
        return nullptr;
    }
    const std::vector<Canvas*> canvases = RootCanvases();
    if (hit.size() == 1) {
        // The walk would find the one object exactly when the way up from it to a root canvas
        // passes only active objects that are not being destroyed.
        const GameObject& only = **hit.begin();
        for (const Transform* t = &only.transform(); t; t = t->parent()) {
            const GameObject& o = t->gameObject();
            if (!o.activeSelf() || o.destroyRequested()) {
                return nullptr;
            }
            if (std::any_of(canvases.begin(), canvases.end(),
                            [&](const Canvas* c) { return &c->gameObject() == &o; })) {
                return only.LastComponentWhere<Graphic>(
                    [&](const Graphic& g) { return HitBy(g, screen); });
            }
        }
        return nullptr;
    }
    // Topmost first, without collecting the whole interface: a touch usually lands on something
    // drawn late.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* g = TopmostHit((*it)->transform(), screen, hit)) {
            return g;
        }
    }
    return nullptr;
}

PointerArea* UiSystem::PointerTargetAt(const Vec2& screen) const {
    Graphic* hit = Raycast(screen);
    if (!hit) {
        return nullptr;
    }
    for (const Transform* t = &hit->transform(); t; t = t->parent()) {
        for (PointerArea* a : t->gameObject().GetComponents<PointerArea>()) {
            if (a->enabled()) {
                return a;
            }
        }
        if (t->gameObject().GetComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

void UiSystem::DeliverPointer() {
    const Input* input = Engine::Current().GetSystem<Input>();
    if (!input) {
        return;
    }
    for (const Touch& touch : input->touches()) {
        PointerState& state = pointers_[touch.fingerId];
        const PointerEventData e{touch.fingerId, touch.position};
        // A finger held still keeps what it was over: the hit test runs when a press starts,
        // moves or ends, not on every frame of a long press.
        if (touch.phase != TouchPhase::Stationary || !state.tested) {
            state.under = PointerTargetAt(touch.position);
            state.tested = true;
        }
        PointerArea* under = state.under.get();
        if (touch.phase == TouchPhase::Began) {
            state.pressed.Reset();
            state.hovered.Reset();
            if (under) {
                state.pressed = under;
                state.hovered = under;
                under->HandlePointerDown(e);
            }
        }
        if (PointerArea* h = state.hovered.get(); h && h != under) {
            state.hovered.Reset();
            h->HandlePointerExit(e);
        }
        if (touch.phase == TouchPhase::Ended) {
            if (PointerArea* p = state.pressed.get()) {
                p->HandlePointerUp(e, p == under);
            }
            if (PointerArea* h = state.hovered.get()) {
                h->HandlePointerExit(e);  // a lifted finger leaves what it was on
            }
            pointers_.erase(touch.fingerId);
        }
    }
}

void UiSystem::Label(const PixelRect& rect, std::string text, float fontSize, const Color& color,
                     TextAlignment alignment) {
    labels_.push_back({rect, std::move(text), fontSize, color, alignment});
}

TextureId UiSystem::IconTexture(Sprite sprite) {
    RenderDevice& d = device();
    auto& id = icons_[sprite];
    if (!id) {
        const PixelImage image = RasterizeIcon(sprite);
        id = d.CreateTexture(image.width, image.height, image.rgba.data());
    }
    return id;
}

void UiSystem::DrawLabels(std::vector<SpriteDraw>& out) {
    RenderDevice& d = device();
    for (const LabelRequest& l : labels_) {
        const std::vector<TextLine> lines = ParseRichText(l.text, l.fontSize, true);
        CachedTexture& tex = labelTextures_[std::to_string(l.fontSize) + '\n' +
                                            std::to_string(int(l.alignment)) + '\n' + l.text];
        if (!tex.id && !d.drawsPixels()) {
            tex.id = d.CreateTexture(1, 1, nullptr);  // headless: only the size matters
            tex.pixels = fonts_.Measure(lines, 1.0f);
        } else if (!tex.id) {
            const PixelImage image =
                fonts_.Rasterize(lines, 1.0f, AlignmentFractions(l.alignment).x);
            tex.id = d.CreateTexture(image.width, image.height, image.rgba.data());
            tex.pixels = {float(image.width), float(image.height)};
        }
        tex.used = true;
        const Vec2 f = AlignmentFractions(l.alignment);
        const Vec2 min =
            Vec2(l.rect.x, l.rect.y) + (Vec2(l.rect.width, l.rect.height) - tex.pixels) * f;
        const Vec2 max = min + tex.pixels;
        SpriteDraw s;
        s.corners = {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)};
        s.size = tex.pixels;
        s.color = l.color;
        s.shape = SpriteShape::Texture;
        s.texture = tex.id;
        out.push_back(s);
    }
    // Labels not drawn this frame give their textures back.
    for (auto it = labelTextures_.begin(); it != labelTextures_.end();) {
        if (!it->second.used) {
            d.DestroyTexture(it->second.id);
            it = labelTextures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

std::span<const SpriteDraw> UiSystem::BuildDrawList() {
    draws_.clear();
    for (Graphic* g : GraphicsInDrawOrder()) {
        g->AppendDraws(*this, draws_);
    }
    DrawLabels(draws_);
    return draws_;
}

void UiSystem::Render(const Time& /*time*/) {
    const auto start = std::chrono::steady_clock::now();
    RenderDevice& d = device();
    spritesDrawn_ = 0;
    if (d.drawsPixels() && drawing_) {
        d.DrawSprites(BuildDrawList());
        spritesDrawn_ = draws_.size();
    }
    lastRenderMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void UiSystem::EndFrame(const Time& /*time*/) {
    labels_.clear();
}

}  // namespace rg
