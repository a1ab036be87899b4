#pragma once
// Frame step 7 for the 3D scene: every enabled camera, in ascending depth, draws the enabled mesh
// and line renderers of loaded scenes, then its post-process pass if it has one enabled. The
// interface system draws after it. Owns the device, the shared materials and the scene look.
#include <memory>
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

    RenderDevice& device() { return *device_; }
    MaterialLibrary& materials() { return materials_; }
    /// Return the shared material `name`; on first use it starts from the file
    /// "Materials/<name>" when the content has one, else lit white.
    std::shared_ptr<Material> GetMaterial(const std::string& name);
    /// Fog and light, shared by every camera.
    RenderSettings& settings() { return settings_; }
    /// Return the number of frames drawn.
    uint64_t framesDrawn() const { return framesDrawn_; }
    /// Write the frame drawn so far as a PNG; throws std::runtime_error naming the file when it
    /// cannot be written or the device makes no pixels.
    void SaveScreenshot(const std::string& path);

  private:
    void DrawCamera(const Camera& camera, float aspect);

    std::unique_ptr<RenderDevice> device_;
    MaterialLibrary materials_;
    RenderSettings settings_;
    uint64_t framesDrawn_ = 0;
    std::vector<MeshDraw> meshes_;  // reused frame to frame
    std::vector<LineDraw> lines_;
};

/// Write an RGBA image as a PNG; returns false when the file cannot be written.
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace rg
