/*
 * Stands in for a drawing backend: it adds up what it is handed in stats_, which BeginFrame
 * zeroes, and keeps the frame size for ReadPixels.
 */
#include "engine/render/NullRenderDevice.h"

namespace rg {

void NullRenderDevice::BeginFrame(int width, int height) {
    // Until the first call the size is 0 x 0, so ReadPixels gives an empty image.
    width_ = width;
    height_ = height;
    stats_ = {};
}

void NullRenderDevice::DrawCamera(const CameraView& view, std::span<const MeshDraw> meshes,
                                  std::span<const LineDraw> lines,
                                  const RenderSettings& /*settings*/) {
    ++stats_.cameras;
    stats_.meshes += static_cast<int>(meshes.size());
    stats_.lines += static_cast<int>(lines.size());
    stats_.postPasses += view.post ? 1 : 0;
}

void NullRenderDevice::DrawSprites(std::span<const SpriteDraw> sprites) {
    stats_.sprites += static_cast<int>(sprites.size());
}

TextureId NullRenderDevice::CreateTexture(int /*width*/, int /*height*/, const uint8_t* /*rgba*/) {
    // Ids start at 1 because 0 means no texture, and are not reused after DestroyTexture.
    return nextTexture_++;
}

PixelImage NullRenderDevice::ReadPixels() {
    // No pixels exist headless; the image is the frame's size, all transparent black.
    return {width_, height_, std::vector<uint8_t>(size_t(width_) * size_t(height_) * 4, 0)};
}

}  // namespace rg
