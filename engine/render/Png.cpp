// PNG writing through stb_image_write and reading through stb_image, compiled once here.
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace rg {

bool WritePng(const std::string& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    // The last argument is the bytes per row: rows are packed without padding, so rgba must hold
    // width * height * 4 bytes.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

PixelImage DecodePng(const uint8_t* bytes, size_t size) {
    PixelImage image;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores; its own channel count lands in channels
    // and is not used.
    uint8_t* data =
        stbi_load_from_memory(bytes, int(size), &image.width, &image.height, &channels, 4);
    if (!data) {
        return {};
    }
    // Copied out because the decoder's buffer is freed next. Widening to size_t first keeps the
    // product from overflowing int; 2 x 3 pixels take 24 bytes.
    image.rgba.assign(data, data + size_t(image.width) * size_t(image.height) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace rg
