/*
 * Decodes a PNG through stb_image, compiled privately into this file, to three bytes per pixel,
 * and samples it by turning a bottom-up y into the file's top-down row.
 */
#include "support/PngImage.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace rg::test {

PngImage PngImage::Read(const std::string& path) {
    PngImage image;
    int channels = 0;
    // The last argument makes the decoder convert grey or alpha pictures to RGB, so the copy's
    // size holds whatever `channels` reports.
    if (uint8_t* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3)) {
        image.rgb.assign(data, data + size_t(image.width) * size_t(image.height) * 3);
        stbi_image_free(data);
    }
    return image;
}

Vec3 PngImage::At(float x, float y) const {
    const int px = std::clamp(int(x), 0, width - 1);
    // With height 960, y = 0 reads row 959, and y = 960 gives -1, clamped to row 0.
    const int py = std::clamp(height - 1 - int(y), 0, height - 1);
    const size_t i = (size_t(py) * size_t(width) + size_t(px)) * 3;
    return Vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
}

float PngImage::Brightness(float fx, float fy) const {
    const int x = std::clamp(int(fx * float(width)), 0, width - 1);
    const int y = std::clamp(height - 1 - int(fy * float(height)), 0, height - 1);
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return (float(rgb[i]) + float(rgb[i + 1]) + float(rgb[i + 2])) / (3 * 255.0f);
}

}  // namespace rg::test
