#pragma once
// The OpenGL 3.3 core backend. Needs a current context (the window's) for its whole life.
// With anti-aliasing on, cameras draw into one scene image per frame (multisampled up to the
// settings' samples and what the driver offers, or single and smoothed on the way out); it goes
// on screen when the interface draws, when pixels are read or when the frame ends, and the
// interface draws over it unsmoothed; so does a scene drawn at a share of the window's size,
// stretched over it at the end. Without either (anti-aliasing is off by default on a software
// rasteriser, where it would cost as much as the rest of the frame) they draw straight to the
// screen. A camera handed
// shadow casters first draws them into the sun's depth map, which every later camera of the frame
// reads. Meshes are drawn instanced, one draw per primitive and winding; lines and interface quads
// go through one streamed buffer each, the quads in one draw per run of one texture.
#include <algorithm>
#include <array>
#include <cmath>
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
    void DrawShadowMapAhead(const Mat4& sunViewProjection, std::span<const MeshDraw> casters,
                            const RenderSettings& settings) override;
    void DropShadowMap() override;
    PixelImage ReadPixels() override;

    /// Draw the 3D scene at `scale` of the window's size (clamped to 0.5-1.0) and stretch it
    /// over the window; the interface is drawn at the window's own size over it. Fewer pixels
    /// to shade is what a software rasteriser on few cores needs most.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }

  private:
    struct Gl;
    void DrawScene(const CameraView& view, std::span<const MeshDraw> meshes,
                   std::span<const LineDraw> lines, const RenderSettings& settings);
    /// Draw the meshes; with `sky`, the sky after the opaque ones.
    void DrawMeshes(const CameraView& view, const Mat4& viewProj, std::span<const MeshDraw> meshes,
                    const RenderSettings& settings, bool sky);
    /// Give the mesh program of surface pattern `pattern` (with or without `shadows`) the
    /// camera's and the scene look's uniforms; the program is in use.
    void SetSceneUniforms(size_t pattern, bool shadows, const CameraView& view,
                          const Mat4& viewProj, const RenderSettings& settings);
    void DrawLines(const CameraView& view, const Mat4& viewProj, std::span<const LineDraw> lines,
                   const RenderSettings& settings);
    void DrawShadowMap(const Mat4& sunViewProjection, std::span<const MeshDraw> casters,
                       const RenderSettings& settings);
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
    float renderScale_ = 1.0f;
    /// Return the size in pixels the 3D scene is drawn at: the window's, times the render scale.
    int SceneWidth() const { return std::max(1, int(std::lround(float(width_) * renderScale_))); }
    int SceneHeight() const { return std::max(1, int(std::lround(float(height_) * renderScale_))); }
};

}  // namespace rg
