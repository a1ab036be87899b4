#pragma once
// The OpenGL 3.3 core backend. Needs a current context (the window's) for its whole life.
#include <array>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace rg {

class GlRenderDevice : public RenderDevice {
  public:
    /// Compile the shaders and upload the primitive meshes; throws std::runtime_error with the
    /// driver's log when a shader does not build.
    GlRenderDevice();
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    bool drawsPixels() const override { return true; }
    void BeginFrame(int width, int height) override;
    void DrawCamera(const CameraView& view, std::span<const MeshDraw> meshes,
                    std::span<const LineDraw> lines, const RenderSettings& settings) override;
    void DrawSprites(std::span<const SpriteDraw> sprites) override;
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    PixelImage ReadPixels() override;

  private:
    struct Gl;
    void DrawScene(const CameraView& view, std::span<const MeshDraw> meshes,
                   std::span<const LineDraw> lines, const RenderSettings& settings);
    void EnsureOffscreen();
    std::unique_ptr<Gl> gl_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rg
