#pragma once
// The headless backend: makes no pixels. The render and interface systems hand it no draw lists
// (nothing is gathered without pixels to show); a draw handed to it anyway is only counted.
#include "engine/render/RenderDevice.h"

namespace rg {

class NullRenderDevice : public RenderDevice {
  public:
    bool drawsPixels() const override { return false; }
    void BeginFrame(int width, int height) override;
    void DrawCamera(const CameraView& view, std::span<const MeshDraw> meshes,
                    std::span<const LineDraw> lines, const RenderSettings& settings) override;
    void DrawSprites(std::span<const SpriteDraw> sprites) override;
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId /*id*/) override {}
    PixelImage ReadPixels() override;

  private:
    int width_ = 0;
    int height_ = 0;
    TextureId nextTexture_ = 1;
};

}  // namespace rg
