#pragma once
// A screenshot read back for the look tests: RGB pixels, rows from the top as the file has them,
// sampled by fractions of the picture measured from its lower-left corner.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace rg::test {

struct PngImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    /// Read a PNG; an unreadable file gives an empty picture (its tests then fail on it).
    static PngImage Read(const std::string& path);

    /// Return the pixel at x pixels from the left and y from the bottom (clamped into the
    /// picture), as 0..1 channels.
    Vec3 At(float x, float y) const;
    /// Return the brightness (0..1) at fractions (fx from the left, fy from the bottom).
    float Brightness(float fx, float fy) const;
    /// Count the pixels of the rectangle (fractions from the lower left) that pass `test`, a
    /// callable taking the red, green and blue bytes.
    template <typename F>
    int Count(float x0, float y0, float x1, float y1, F test) const {
        int n = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y) {
            for (int x = int(x0 * width); x < int(x1 * width); ++x) {
                const size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3;
                n += test(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
            }
        }
        return n;
    }
};

}  // namespace rg::test
