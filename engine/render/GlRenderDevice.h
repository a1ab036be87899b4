#pragma once
// The OpenGL 3.3 core backend. Needs a current context (the window's) for its whole life.
// Meshes are drawn instanced, one draw per primitive and winding; lines and interface quads go
// through one streamed buffer each, the quads in one draw per run of one texture.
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
    void DrawMeshes(const CameraView& view, const Mat4& viewProj, std::span<const MeshDraw> meshes,
                    const RenderSettings& settings);
    void DrawLines(const CameraView& view, const Mat4& viewProj, std::span<const LineDraw> lines,
                   const RenderSettings& settings);
    void UploadSprites(std::span<const SpriteDraw> sprites);
    void EnsureOffscreen();
    std::unique_ptr<Gl> gl_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rg
