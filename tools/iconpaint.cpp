// The icon painter: draws railguard's icon (a crosshair over a field under the sky, in the
// game's flat colours) at every size a desktop asks for and writes data/icons/railguard-<N>.png.
// Each size is drawn from the shapes, 4 x 4 samples a pixel, not scaled down from a larger one,
// so the small ones stay sharp. The window icon is the 64-pixel one, built into the game.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "engine/render/RenderSystem.h"

namespace {

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};

Colour Mix(Colour under, Colour over, float cover) {
    const float a = over.a * cover;
    return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a,
            under.b + (over.b - under.b) * a, under.a + (1 - under.a) * a};
}

constexpr Colour kSkyTop{0.42f, 0.64f, 0.86f, 1};
constexpr Colour kSkyLow{0.70f, 0.83f, 0.93f, 1};
constexpr Colour kField{0.43f, 0.58f, 0.30f, 1};
constexpr Colour kFieldDark{0.33f, 0.46f, 0.23f, 1};
constexpr Colour kOutline{0.10f, 0.12f, 0.14f, 1};
constexpr Colour kWhite{0.97f, 0.97f, 0.95f, 1};
constexpr Colour kRed{0.86f, 0.16f, 0.13f, 1};

// Distance from p to the rounded square of half-size h and corner radius r (negative inside).
float RoundedSquare(float x, float y, float h, float r) {
    const float qx = std::abs(x) - h + r, qy = std::abs(y) - h + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

// Distance from p to the segment a-b.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// The icon at one point, x and y from -1 to 1 (y down).
Colour Sample(float x, float y) {
    Colour c;
    if (RoundedSquare(x, y, 0.94f, 0.30f) > 0) {
        return c;
    }
    const float horizon = 0.30f;
    if (y < horizon) {
        const float t = (y + 1) / (horizon + 1);
        c = {kSkyTop.r + (kSkyLow.r - kSkyTop.r) * t, kSkyTop.g + (kSkyLow.g - kSkyTop.g) * t,
             kSkyTop.b + (kSkyLow.b - kSkyTop.b) * t, 1};
    } else {
        // Rows of furrows running to the horizon, as the level floors are striped.
        const float row = std::fmod((x * 0.6f) / (y - horizon + 0.35f) + 8.0f, 0.5f);
        c = row < 0.25f ? kField : kFieldDark;
    }
    // The crosshair: a ring with a dark rim, four ticks and a red dot.
    const float cx = 0.0f, cy = -0.06f;
    const float d = std::hypot(x - cx, y - cy);
    const float ring = std::abs(d - 0.52f);
    float ticks = 1e9f;
    for (const auto& [dx, dy] :
         {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
        ticks = std::min(ticks, Segment(x, y, cx + dx * 0.26f, cy + dy * 0.26f, cx + dx * 0.78f,
                                        cy + dy * 0.78f));
    }
    const float shape = std::min(ring, ticks);
    if (shape < 0.105f) {
        c = Mix(c, kOutline, 1);
    }
    if (shape < 0.06f) {
        c = Mix(c, kWhite, 1);
    }
    if (d < 0.17f) {
        c = Mix(c, kOutline, 1);
    }
    if (d < 0.12f) {
        c = Mix(c, kRed, 1);
    }
    return c;
}

rg::PixelImage Paint(int size) {
    constexpr int kSamples = 4;
    rg::PixelImage image{size, size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4)};
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = ((px + (sx + 0.5f) / kSamples) / size) * 2 - 1;
                    const float y = ((py + (sy + 0.5f) / kSamples) / size) * 2 - 1;
                    const Colour c = Sample(x, y);
                    // Average with premultiplied alpha so the transparent corners add no colour.
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            }
            uint8_t* out = &image.rgba[(size_t(py) * size_t(size) + size_t(px)) * 4];
            const float n = kSamples * kSamples;
            const auto byte = [](float v) {
                return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / n);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draw railguard's icon at every desktop size", "iconpaint"};
    std::string out = "data/icons";
    app.add_option("--out", out, "Folder for railguard-<size>.png")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    std::filesystem::create_directories(out);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string file = out + "/railguard-" + std::to_string(size) + ".png";
        if (!rg::WritePng(file, Paint(size))) {
            std::cerr << "iconpaint: cannot write " << file << "\n";
            return 1;
        }
        std::cout << file << "\n";
    }
    return 0;
}
