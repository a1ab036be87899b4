/*
 * Finds a sprite by name, tells which shape it is drawn with, and draws icons into pixels.
 * ShapeFor gives an icon an inside test over a square from -1 to 1, built from boxes, thick line
 * segments, circles and polygons. RasterizeIcon asks that test at several points in each pixel and
 * stores the share of hits as alpha. Nothing here changes between calls, so the same sprite and
 * size give the same image.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace rg {

namespace {

// A sprite missing from this table cannot be found by name. The count must match the rows: too
// many rows do not compile, while too few leave entries with an empty name that stand for Plain.
constexpr std::array<std::pair<std::string_view, Sprite>, 13> kNames{{
    {"Plain", Sprite::Plain},
    {"Rounded", Sprite::Rounded},
    {"Circle", Sprite::Circle},
    {"Ring", Sprite::Ring},
    {"Coin", Sprite::Coin},
    {"Star", Sprite::Star},
    {"Check", Sprite::Check},
    {"Cross", Sprite::Cross},
    {"Lock", Sprite::Lock},
    {"Play", Sprite::Play},
    {"Rifle", Sprite::Rifle},
    {"Gatling", Sprite::Gatling},
    {"Rocket", Sprite::Rocket},
}};

using Shape = std::function<bool(Vec2)>;  // inside test over [-1, 1]^2, y up

bool InBox(Vec2 p, Vec2 min, Vec2 max) {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

// Projects p onto the line and clamps t to the segment, which gives strokes round ends. With a =
// (0,0), b = (2,0) and p = (3,0), t is 1.5, clamped to 1, and the distance is 1. The ends must
// differ, or the division is by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Counts the edges crossed by a ray going right from p; an odd count means inside. The one-sided
// comparison counts a corner shared by two edges consistently and rejects level edges, so b.y -
// a.y is never zero in the division.
bool InPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

std::vector<Vec2> StarPolygon() {
    std::vector<Vec2> poly;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, alternate between the outer and
        // inner radius. The shift of 0.05 evens out the height: the top lands at 0.90 and the
        // lowest points near -0.82.
        const float a = std::numbers::pi_v<float> * (0.5f + float(i) * 0.2f);
        const float r = i % 2 == 0 ? 0.95f : 0.4f;
        poly.emplace_back(r * std::cos(a), r * std::sin(a) - 0.05f);
    }
    return poly;
}

Shape ShapeFor(Sprite sprite) {
    switch (sprite) {
        case Sprite::Coin:
            return [](Vec2 p) {
                const float r = glm::length(p);
                // The band between the two inner radii stays clear, which shows as a groove inside
                // the rim.
                return r <= 0.95f && !(r >= 0.62f && r <= 0.74f);
            };
        case Sprite::Star: {
            auto poly = StarPolygon();
            // Captured by value, because the test outlives this call; the corners are worked out
            // once, not per sample.
            return [poly](Vec2 p) { return InPolygon(p, poly); };
        }
        case Sprite::Check:
            return [](Vec2 p) {
                return SegmentDistance(p, {-0.7f, 0.0f}, {-0.2f, -0.5f}) < 0.16f ||
                       SegmentDistance(p, {-0.2f, -0.5f}, {0.75f, 0.6f}) < 0.16f;
            };
        case Sprite::Cross:
            return [](Vec2 p) {
                return SegmentDistance(p, {-0.65f, -0.65f}, {0.65f, 0.65f}) < 0.16f ||
                       SegmentDistance(p, {-0.65f, 0.65f}, {0.65f, -0.65f}) < 0.16f;
            };
        case Sprite::Lock:
            return [](Vec2 p) {
                const float r = glm::length(p - Vec2(0, 0.15f));
                // The upper half of a ring centred on the body's top edge, so its legs end exactly
                // where the body begins.
                const bool shackle = p.y > 0.15f && r > 0.32f && r < 0.5f;
                const bool keyhole = glm::length(p - Vec2(0, -0.3f)) < 0.12f;
                return shackle || (InBox(p, {-0.65f, -0.85f}, {0.65f, 0.15f}) && !keyhole);
            };
        case Sprite::Play:
            return [](Vec2 p) {
                return InPolygon(p, {{-0.55f, -0.75f}, {0.8f, 0}, {-0.55f, 0.75f}});
            };
        case Sprite::Rifle:
            return [](Vec2 p) {
                return InBox(p, {-0.95f, -0.02f}, {0.95f, 0.1f}) ||   // barrel and body
                       InBox(p, {-0.95f, -0.25f}, {-0.55f, 0.1f}) ||  // stock
                       InBox(p, {-0.3f, -0.4f}, {-0.15f, 0.0f}) ||    // grip
                       InBox(p, {-0.15f, 0.1f}, {0.25f, 0.22f});      // scope
            };
        case Sprite::Gatling:
            return [](Vec2 p) {
                return InBox(p, {-0.9f, -0.35f}, {-0.2f, 0.35f}) ||  // body
                       InBox(p, {-0.2f, 0.18f}, {0.95f, 0.28f}) ||   // three barrels
                       InBox(p, {-0.2f, -0.05f}, {0.95f, 0.05f}) ||
                       InBox(p, {-0.2f, -0.28f}, {0.95f, -0.18f}) ||
                       InBox(p, {0.6f, -0.35f}, {0.7f, 0.35f});  // barrel clamp
            };
        case Sprite::Rocket:
            return [](Vec2 p) {
                return InBox(p, {-0.9f, -0.15f}, {0.45f, 0.15f}) ||  // tube
                       InPolygon(p, {{0.45f, -0.22f}, {0.95f, 0.0f}, {0.45f, 0.22f}}) ||
                       InBox(p, {-0.3f, -0.45f}, {-0.15f, -0.15f});  // grip
            };
        // Sprites without an icon fill the whole square, so rasterizing one gives a solid white
        // image.
        default:
            return [](Vec2) { return true; };
    }
}

}  // namespace

std::optional<Sprite> SpriteFromName(std::string_view name) {
    for (const auto& [n, s] : kNames) {
        if (n == name) {
            return s;
        }
    }
    return std::nullopt;
}

SpriteShape ShapeOf(Sprite sprite) {
    switch (sprite) {
        case Sprite::Plain:
            return SpriteShape::Plain;
        case Sprite::Rounded:
            return SpriteShape::Rounded;
        case Sprite::Circle:
            return SpriteShape::Circle;
        case Sprite::Ring:
            return SpriteShape::Ring;
        // A sprite added to the enum is drawn from a texture unless it gets its own case above.
        default:
            return SpriteShape::Texture;
    }
}

PixelImage RasterizeIcon(Sprite sprite, int size) {
    const Shape inside = ShapeFor(sprite);
    // Every byte starts at 255 and only alpha is rewritten, so clear pixels stay white and smooth
    // edges do not darken.
    PixelImage image{size, size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4, 255)};
    constexpr int kSamples = 4;  // per axis, for smooth edges
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (float(x) + (float(sx) + 0.5f) / kSamples) / float(size);
                    const float v = (float(y) + (float(sy) + 0.5f) / kSamples) / float(size);
                    // Samples sit at the centres of a 4 x 4 grid in the pixel. At size 64 the
                    // first one has u = 0.125 / 64, which maps to x of about -0.996 and y of about
                    // 0.996.
                    hits += inside(Vec2(u * 2 - 1, 1 - v * 2)) ? 1 : 0;  // rows from the top
                }
            }
            // Integer division rounds down: 8 hits of 16 give 127, and 16 give 255.
            image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] =
                static_cast<uint8_t>(255 * hits / (kSamples * kSamples));
        }
    }
    return image;
}

}  // namespace rg
