#pragma once
// A text drawn inside its rect transform with DejaVu Sans, with optional <size=N> spans.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace rg {

/// Where a text block sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
    RG_COMPONENT(Text)
  public:
    Text() { raycastTarget = false; }
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// The largest text a content file may ask for, in canvas units.
    static constexpr float kMaxFontSize = 1'000.0f;
    float fontSize = 40.0f;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;

    /// Return the size of the text block in canvas units at the canvas's scale `scale`.
    Vec2 preferredSize(float scale = 1.0f) const;
    void AppendDraws(UiSystem& ui, std::vector<SpriteDraw>& out) override;

  protected:
    void OnDestroy() override;

  private:
    void ReleaseTexture();

    std::string text_;
    // The drawn image and what it was drawn from.
    TextureId texture_ = 0;
    Vec2 texturePixels_{0};
    std::string drawnText_;
    float drawnSize_ = 0;
    float drawnScale_ = 0;
    bool drawnRich_ = true;
    TextAlignment drawnAlignment_ = TextAlignment::MiddleCenter;
    RenderDevice* textureDevice_ = nullptr;
};

/// Return the fractions (0 left/bottom .. 1 right/top) where an alignment puts a block.
Vec2 AlignmentFractions(TextAlignment alignment);

}  // namespace rg
