#pragma once
// A text drawn inside its rect transform with DejaVu Sans, with optional <size=N> spans. A text
// the player reads names a string-table key ("key"); it shows the key's text in the language in
// use (Localization.h) and follows a change of language.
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

    /// Return the text shown (a keyed text in the language in use).
    const std::string& text() const {
        FollowKey();
        return text_;
    }
    /// Show `text` as it stands; the text no longer follows a key.
    void SetText(std::string text) {
        text_ = std::move(text);
        key_.clear();
    }
    /// Return the string-table key the text shows ("" for a text set as it stands).
    const std::string& key() const { return key_; }
    /// Show the text under `key` in the language in use, now and after a change of language.
    void SetKey(std::string key);
    /// The largest text a content file may ask for, in canvas units.
    static constexpr float kMaxFontSize = 1'000.0f;
    float fontSize = 40.0f;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;

    /// Return the size of the text block in canvas units at the canvas's scale `scale`.
    Vec2 preferredSize(float scale = 1.0f) const;
    void AppendDraws(UiSystem& ui, std::vector<SpriteDraw>& out) override;

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void ReleaseTexture();
    // Look the key up again when the language changed since it was last read.
    void FollowKey() const;

    // A keyed text is read again from the table when the language changed: the text stays a
    // cache of (key, language) that even a const reader brings up to date.
    mutable std::string text_;
    std::string key_;
    mutable unsigned keyGeneration_ = 0;  // the localization's generation the text was read in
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
