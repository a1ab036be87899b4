/*
 * Finds one font file, opens it at each pixel size on demand, and measures or draws lines of runs
 * with it. Rasterize takes its image size from Measure, and both build on MeasureLine, so layout
 * and pixels agree. Opened fonts and measured sizes stay in the object between calls. Without a
 * font path Get returns null and the runs are skipped.
 */
#include "engine/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace rg {

namespace {

// Returns the first match, trying the fixed folders before those from the environment, or an empty
// string when there is none.
std::string FindFont() {
    // fonts-dejavu-core installs here on Debian; the XDG data folders cover other layouts.
    std::vector<std::filesystem::path> dirs{"/usr/share/fonts/truetype/dejavu",
                                            "/usr/local/share/fonts/truetype/dejavu"};
    if (const char* xdg = std::getenv("XDG_DATA_DIRS")) {
        std::string_view all(xdg);
        for (size_t start = 0; start <= all.size();) {
            // After the last colon find returns npos, which min turns into the length. For "a:b"
            // this takes a, then b, and start becomes 4, past the length of 3, which ends the
            // loop.
            const size_t end = std::min(all.find(':', start), all.size());
            dirs.emplace_back(std::filesystem::path(all.substr(start, end - start)) /
                              "fonts/truetype/dejavu");
            start = end + 1;
        }
    }
    for (const auto& d : dirs) {
        // With an error code, a folder that cannot be read counts as absent instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(d / "DejaVuSans.ttf", ec)) {
            return (d / "DejaVuSans.ttf").string();
        }
    }
    return {};
}

// Counters and scores make new texts all game long; past this many the remembered sizes start
// over rather than grow without bound.
constexpr size_t kMaxMeasured = 4096;

// Control characters mark off lines, runs and sizes, so one run "ab" and two runs "a" and "b" get
// different keys.
std::string MeasureKey(const std::vector<TextLine>& lines, float scale) {
    std::string key = std::to_string(scale);
    for (const TextLine& line : lines) {
        key += '\n';
        for (const TextRun& run : line) {
            key += '\x1f';
            key += std::to_string(run.size);
            key += '\x1e';
            key += run.text;
        }
    }
    return key;
}

int PixelsOf(float size, float scale) {
    // Size 24 at scale 0.5 opens 12 px; a result that rounds to 0 is raised to 1.
    return std::clamp(static_cast<int>(std::lround(size * scale)), 1, 1000);
}

}  // namespace

FontCache::FontCache() {
    if (TTF_Init() != 0) {
        log::Warn("text: cannot start the font library: {}", TTF_GetError());
        // The path stays empty, so Get returns null before it reaches the library.
        return;
    }
    path_ = FindFont();
    if (path_.empty()) {
        log::Warn("text: DejaVuSans.ttf not found (install fonts-dejavu-core); texts stay empty");
    }
}

FontCache::~FontCache() {
    // Fonts have to be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
    fonts_.clear();
    TTF_Quit();
}

TTF_Font* FontCache::Get(int pixels) {
    if (path_.empty()) {
        return nullptr;
    }
    pixels = std::clamp(pixels, 1, 1000);
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixels);
    if (!font) {
        log::Warn("text: cannot open \"{}\" at {} px: {}", path_, pixels, TTF_GetError());
    }
    // A failed open is stored as null too, so each size is tried and warned about only once.
    fonts_[pixels] = font;
    return font;
}

// Takes two passes because the height needs the line's final ascent: the first adds the widths and
// finds the largest ascent, the second finds the deepest reach below that baseline.
FontCache::LineMetrics FontCache::MeasureLine(const TextLine& line, float scale) {
    LineMetrics m;
    for (const TextRun& run : line) {
        TTF_Font* font = Get(PixelsOf(run.size, scale));
        if (!font) {
            continue;
        }
        int w = 0, h = 0;
        TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
        m.width += w;
        m.ascent = std::max(m.ascent, TTF_FontAscent(font));
    }
    for (const TextRun& run : line) {
        if (TTF_Font* font = Get(PixelsOf(run.size, scale))) {
            // SDL_ttf gives the descent as a negative number: ascent 20 and descent -5 make a
            // height of 25.
            m.height = std::max(m.height, m.ascent - TTF_FontDescent(font));
        }
    }
    if (line.empty()) {
        // An empty line still takes the height of the text around it.
        m.height = 0;
    }
    return m;
}

Vec2 FontCache::Measure(const std::vector<TextLine>& lines, float scale) {
    std::string key = MeasureKey(lines, scale);
    if (auto it = measured_.find(key); it != measured_.end()) {
        return it->second;
    }
    Vec2 size(0);
    for (const TextLine& line : lines) {
        const LineMetrics m = MeasureLine(line, scale);
        // The widest line sets the width and the heights add up: 50 x 20 over 80 x 25 gives 80 x
        // 45.
        size.x = std::max(size.x, float(m.width));
        size.y += float(m.height);
    }
    // Clearing before the insert keeps the map at no more than kMaxMeasured entries.
    if (measured_.size() >= kMaxMeasured) {
        measured_.clear();
    }
    measured_.emplace(std::move(key), size);
    return size;
}

PixelImage FontCache::Rasterize(const std::vector<TextLine>& lines, float scale, float alignX) {
    const Vec2 size = Measure(lines, scale);
    // The image is at least 1 x 1, even when nothing could be measured.
    PixelImage image{std::max(1, int(size.x)), std::max(1, int(size.y)), {}};
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    // Fully transparent pixels are white as well, so filtering cannot pull black into the glyph
    // edges; only alpha carries the text.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    }
    int top = 0;
    for (const TextLine& line : lines) {
        const LineMetrics m = MeasureLine(line, scale);
        // An image 100 wide with a line of 60 and alignX 0.5 starts the line at x = 20.
        int x = static_cast<int>(std::lround((float(image.width) - float(m.width)) * alignX));
        for (const TextRun& run : line) {
            TTF_Font* font = Get(PixelsOf(run.size, scale));
            if (!font || run.text.empty()) {
                continue;
            }
            SDL_Surface* rendered =
                TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!rendered) {
                continue;
            }
            // RGBA32 puts alpha in the fourth byte on either byte order, which the copy below
            // relies on. The conversion makes a new surface, so the rendered one can be freed at
            // once.
            SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(rendered);
            if (!s) {
                continue;
            }
            // Runs of different sizes share the line's baseline.
            const int y0 = top + m.ascent - TTF_FontAscent(font);
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                // Pixels outside the image are dropped, since a rendered run may be larger than
                // its measured box.
                const int ty = y0 + y;
                if (ty < 0 || ty >= image.height) {
                    continue;
                }
                // Rows lie pitch bytes apart, which can be more than four times the width.
                const auto* row =
                    static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
                for (int xx = 0; xx < s->w; ++xx) {
                    const int tx = x + xx;
                    if (tx < 0 || tx >= image.width) {
                        continue;
                    }
                    uint8_t& a =
                        image.rgba[(size_t(ty) * size_t(image.width) + size_t(tx)) * 4 + 3];
                    // Keeping the larger alpha stops a run's empty pixels from erasing a neighbour
                    // it overlaps.
                    a = std::max(a, row[size_t(xx) * 4 + 3]);
                }
            }
            SDL_UnlockSurface(s);
            x += s->w;
            SDL_FreeSurface(s);
        }
        // Steps by the same height that Measure added up.
        top += m.height;
    }
    return image;
}

}  // namespace rg
