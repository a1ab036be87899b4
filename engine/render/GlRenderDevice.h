#pragma once
// The OpenGL 3.3 core backend. Needs a current context (the window's) for its whole life.
// With anti-aliasing on, cameras draw into one scene image per frame (multisampled up to the
// settings' samples and what the driver offers, or single and smoothed on the way out); it goes
// on screen when the interface draws, when pixels are read or when the frame ends, and the
// interface draws over it unsmoothed. Without (the default on a software rasteriser, where it
// would cost as much as the rest of the frame) they draw straight to the screen. A camera handed
// shadow casters first draws them into the sun's depth map, which every later camera of the frame
// reads. Meshes are drawn instanced, one draw per primitive and winding; lines and interface quads
// go through one streamed buffer each, the quads in one draw per run of one texture.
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
    void FinishScene() override;
    PixelImage ReadPixels() override;

  private:
    struct Gl;
    void DrawScene(const CameraView& view, std::span<const MeshDraw> meshes,
                   std::span<const LineDraw> lines, const RenderSettings& settings);
    /// Draw the meshes; with `sky`, the sky after the opaque ones.
    void DrawMeshes(const CameraView& view, const Mat4& viewProj, std::span<const MeshDraw> meshes,
                    const RenderSettings& settings, bool sky);
    void DrawLines(const CameraView& view, const Mat4& viewProj, std::span<const LineDraw> lines,
                   const RenderSettings& settings);
    void DrawShadowMap(const CameraView& view, const RenderSettings& settings);
    void DrawSky(const CameraView& view, const RenderSettings& settings);
    void DrawParticles(const CameraView& view, const Mat4& viewProj,
                       const RenderSettings& settings);
    void UploadSprites(std::span<const SpriteDraw> sprites);
    void EnsureSceneTarget(int samples);
    void EnsureResolvedTarget();
    int SamplesFor(const RenderSettings& settings) const;
    void OpenScene(const RenderSettings& settings);
    void ResolveScene();
    std::unique_ptr<Gl> gl_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rg
