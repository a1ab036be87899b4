#pragma once
// Frame step 7 for the 3D scene. The enabled cameras draw in ascending depth, starting at the
// last one that clears the whole screen (everything before it would be painted over). The
// enabled mesh renderers of loaded scenes are gathered once per frame; each camera draws those
// inside its view frustum and the enabled line renderers, then its post-process pass if it has
// one enabled. The first camera that clears to a solid colour is the sun's: the sun's shadow
// map holds the lit opaque meshes inside the sun's view of its first metres whose shadow can
// fall inside that camera's view, and later cameras reuse it. The map is drawn after the
// frame's cameras for the next frame (so the rasteriser never stops for it mid-frame), or at
// once on a scene's first frame and after the camera jumps.
// Particle emitters advance and draw as billboards here too. The interface system draws after
// it. Headless (a device that makes no pixels) nothing is
// gathered at all, shadow casters included. Owns the device, the shared materials and the scene
// look, which follows the sky and fog of the active scene's file whenever that scene changes.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"

namespace rg {

class Camera;

class RenderSystem : public FrameSystem {
  public:
    /// Render through `device` (the OpenGL device in a window, the null device headless).
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    int order() const override { return 1000; }
    void Render(const Time& time) override;
    /// Draw what the next frame will need while the screen shows this one (the sun's map, when
    /// the view still fits it). Call once the frame is on screen: a software rasteriser then
    /// fills the map beside the next frame's update instead of before this frame can show. A
    /// frame after which it is not called draws its map itself.
    void DrawAhead();

    RenderDevice& device() { return *device_; }
    const RenderDevice& device() const { return *device_; }
    MaterialLibrary& materials() { return materials_; }
    /// Return the shared material `name`; on first use it starts from the file
    /// "Materials/<name>" when the content has one, else lit white.
    std::shared_ptr<Material> GetMaterial(const std::string& name);
    /// Fog, sun, sky and anti-aliasing, shared by every camera.
    RenderSettings& settings() { return settings_; }
    /// Return the sun's clip matrix of the map drawn last (for this frame or ahead for the next).
    const Mat4& sunViewProjection() const { return sunViewProjection_; }
    /// Return the number of frames drawn.
    uint64_t framesDrawn() const { return framesDrawn_; }
    /// Draw nothing while `drawing` is false (a replay running ahead to its try); frames still
    /// count as drawn, so nothing that waits on drawn frames changes.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    /// Return the wall-clock milliseconds the last Render took.
    double lastRenderMs() const { return lastRenderMs_; }
    /// Write the frame drawn so far as a PNG; throws std::runtime_error naming the file when it
    /// cannot be written or the device makes no pixels.
    void SaveScreenshot(const std::string& path);

    /// Return the cameras that draw a frame, in drawing order: the enabled ones by depth (equal
    /// depths in creation order), from the last one that clears to a solid colour on.
    std::vector<const Camera*> CamerasToDraw() const;
    /// Gather the mesh renderers now and return those `camera` sees at a width / height `aspect`,
    /// in creation order (the renderer does this every frame; tests call it headless).
    std::span<const MeshDraw> VisibleMeshes(const Camera& camera, float aspect);

  private:
    /// An enabled mesh renderer of this frame with its world bounding sphere.
    struct Candidate {
        MeshDraw draw;
        Vec3 centre{0};
        float radius = 0;
    };
    void GatherRenderers();
    void Cull(const Mat4& viewProjection);
    /// Gather the lines as bands facing `eye`; `metresPerPixel` is a pixel's height one metre away.
    void GatherLines(const Vec3& eye, float metresPerPixel);
    void DrawCamera(const Camera& camera, float aspect);
    void GatherShadowCasters(const Camera& camera, float aspect);
    /// Return whether the sun's map the device holds still fits `camera`'s view.
    bool HeldShadowFits(const Camera& camera) const;
    /// Note that the device holds a map fitted to `camera`'s view as it is now.
    void HoldShadow(const Camera& camera);
    void DropShadow();
    /// Draw the next frame's sun map for `camera` as it is now.
    void DrawShadowAhead(const Camera& camera, float aspect);
    void AdvanceParticles(float dt);
    void GatherParticles(const Vec3& eye);
    void FollowActiveSceneLook();

    std::unique_ptr<RenderDevice> device_;
    MaterialLibrary materials_;
    RenderSettings settings_;
    uint64_t framesDrawn_ = 0;
    bool drawing_ = true;
    double lastRenderMs_ = 0;
    // Reused frame to frame.
    std::vector<Candidate> candidates_;
    std::vector<MeshDraw> meshes_;
    std::vector<MeshDraw> casters_;
    std::vector<LineDraw> lines_;
    std::vector<ParticleDraw> particles_;
    Mat4 sunViewProjection_{1};
    bool shadowDrawn_ = false;                   // this frame has its sun camera
    const Camera* shadowAheadCamera_ = nullptr;  // this frame's sun camera, to draw ahead for
    float shadowAheadAspect_ = 1;
    /// The view the sun's map the device holds was fitted to.
    struct HeldShadow {
        bool valid = false;
        Vec3 eye{0};
        Vec3 forward{0};
    } heldShadow_;
    int lookSceneHandle_ = 0;  // the scene whose look the settings follow
};

/// Write an RGBA image as a PNG; returns false when the file cannot be written.
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace rg
