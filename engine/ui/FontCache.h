#pragma once
// Fonts on SDL2_ttf: the DejaVu Sans faces opened once per pixel size. Measuring needs no
// display, so text layout works headless.
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/math/Types.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RichText.h"

typedef struct _TTF_Font TTF_Font;

namespace rg {

class FontCache {
  public:
    /// Start the font library; a missing font file is reported once and text then measures as
    /// empty (nothing is drawn) instead of failing.
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// Return whether the font file was found.
    bool available() const { return !path_.empty(); }
    /// Return the font at `pixels` size (clamped to 1..1000), or null when unavailable.
    TTF_Font* Get(int pixels);
    /// Return the size in pixels of `lines` drawn with every run's size times `scale`. Each
    /// (text, sizes, scale) is measured once and then remembered.
    Vec2 Measure(const std::vector<TextLine>& lines, float scale);
    /// Draw `lines` white on transparent, each line aligned by `alignX` (0 left, 0.5 centre, 1
    /// right); rows from the top.
    PixelImage Rasterize(const std::vector<TextLine>& lines, float scale, float alignX);

  private:
    struct LineMetrics {
        int width = 0, ascent = 0, height = 0;
    };
    LineMetrics MeasureLine(const TextLine& line, float scale);

    std::string path_;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Vec2> measured_;  // by MeasureKey
};

}  // namespace rg
