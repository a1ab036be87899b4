#pragma once
// The interface service. At the start of the frame (after input) it fits every canvas to the
// screen (a canvas whose size changes lays its whole tree out again; otherwise rect transforms
// lay themselves out when they change) and delivers the pointer to pointer areas; in the render
// step, after the 3D cameras, it draws the canvases (ascending sort order, each in tree order)
// and then this frame's immediate labels. All of it but the drawing runs headless; headless no
// draw list is built at all.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/platform/Screen.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace rg {

class Graphic;
class PointerArea;

class UiSystem : public FrameSystem {
  public:
    UiSystem();
    ~UiSystem() override;

    int order() const override { return 1100; }  // after input and after the 3D render
    void BeginFrame(const Time& time) override;
    void Render(const Time& time) override;
    void EndFrame(const Time& time) override;

    /// Draw nothing while `drawing` is false (a replay running ahead to its try).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    /// Fit the canvases and lay out every rect transform now.
    void Layout();
    /// Build and return the quads the interface draws this frame, in drawing order: every
    /// canvas's graphics, then the immediate labels (the render step does this in a window).
    std::span<const SpriteDraw> BuildDrawList();
    /// Return the graphic the pointer hits at a screen point in pixels, or null: the last one
    /// drawn whose rectangle holds the point, among raycast targets not under a group that lets
    /// the pointer through.
    Graphic* Raycast(const Vec2& screen) const;
    /// Return the pointer area that takes the pointer at a screen point, or null.
    PointerArea* PointerTargetAt(const Vec2& screen) const;
    /// Draw a text this frame only, over everything else; `rect` is in screen pixels, origin
    /// lower-left, and `fontSize` in pixels. Call it from any hook before the render step.
    void Label(const PixelRect& rect, std::string text, float fontSize = 28,
               const Color& color = {}, TextAlignment alignment = TextAlignment::UpperLeft);
    /// Return the number of labels queued this frame.
    size_t labelCount() const { return labels_.size(); }

    /// Return the device the interface draws with (the render system's, else a null one).
    RenderDevice& device();
    FontCache& fonts() { return fonts_; }
    /// Return the texture of an icon sprite on the current device.
    TextureId IconTexture(Sprite sprite);
    /// Return the number of quads drawn last frame (none headless).
    size_t spritesDrawn() const { return spritesDrawn_; }
    /// Return the wall-clock milliseconds the last render step took.
    double lastRenderMs() const { return lastRenderMs_; }

  private:
    struct PointerState {
        Ref<PointerArea> pressed;
        Ref<PointerArea> hovered;
        Ref<PointerArea> under;  // what the last hit test found under the finger
        bool tested = false;
    };
    struct LabelRequest {
        PixelRect rect;
        std::string text;
        float fontSize;
        Color color;
        TextAlignment alignment;
    };
    struct CachedTexture {
        TextureId id = 0;
        Vec2 pixels{0};
        bool used = false;
    };
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    void DeliverPointer();
    void DrawLabels(std::vector<SpriteDraw>& out);

    NullRenderDevice fallback_;
    RenderDevice* texturesDevice_ = nullptr;  // the device the cached textures live on
    FontCache fonts_;
    std::map<int, PointerState> pointers_;
    std::vector<LabelRequest> labels_;
    bool drawing_ = true;
    std::map<Sprite, TextureId> icons_;
    std::map<std::string, CachedTexture> labelTextures_;
    std::vector<SpriteDraw> draws_;
    size_t spritesDrawn_ = 0;
    double lastRenderMs_ = 0;
};

}  // namespace rg
