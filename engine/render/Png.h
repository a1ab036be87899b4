#pragma once
// Reading PNGs; writing them is WritePng (RenderSystem.h). Both are compiled in Png.cpp.
#include <cstddef>
#include <cstdint>

#include "engine/render/RenderDevice.h"

namespace rg {

/// Decode a PNG held in memory into RGBA; an empty image when the bytes are not a PNG.
PixelImage DecodePng(const uint8_t* bytes, size_t size);

}  // namespace rg
