#pragma once
// What the render and interface systems hand to a backend each frame. The OpenGL device draws
// it; headless runs build none of it (the null device only hands out texture ids).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace rg {

enum class ClearFlags;

/// One mesh to draw: a primitive at a world transform in its material's colour. The device
/// batches them into one instanced draw per primitive (and per winding, for mirrored transforms);
/// colours with alpha below 1 are drawn after the opaque ones, far to near.
struct MeshDraw {
    Mat4 model{1};
    PrimitiveType mesh = PrimitiveType::Box;
    Color color{};
    MaterialShader shader = MaterialShader::Lit;
    float rim = 0;  // strength of the outline light (material "_rim")
    SurfacePattern pattern = SurfacePattern::None;  // drawn-in surface detail ("_pattern")
    float patternScale = 1;                         // metres one tile of the pattern covers
};

/// One camera-facing band, already expanded to a quad in world space.
struct LineDraw {
    std::array<Vec3, 4> corners{};
    Color color{};
};

/// How a particle's sprite is drawn (in the fragment stage, so any size stays soft).
enum class ParticleShape : int { Glow = 0, Smoke = 1, Flame = 2, Spark = 3, Chunk = 4 };
/// How a particle mixes with what is behind it: light adds up, smoke and debris cover.
enum class ParticleBlend : int { Additive = 0, Alpha = 1 };

/// One camera-facing particle sprite.
struct ParticleDraw {
    Vec3 position{0};
    Vec3 velocity{0};  // sparks stretch along it
    float size = 1;    // metres across
    float spin = 0;    // radians
    float age = 0;     // share of its life gone, 0 to 1
    Color color{};
    ParticleShape shape = ParticleShape::Glow;
    ParticleBlend blend = ParticleBlend::Additive;
};

/// A camera's view of the frame.
struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0};
    Color background{};
    ClearFlags clear{};
    const Material* post = nullptr;  // post-process material, or null
    /// The sun's clip matrix and the meshes that cast its shadow into this view, drawn into the
    /// sun's map before the camera; without casters the camera uses the map the device holds
    /// (an earlier camera's, or one drawn ahead at the end of the last frame), if any.
    Mat4 sunViewProjection{1};
    std::span<const MeshDraw> shadowCasters;
    /// Particles drawn after the meshes: the covering ones far to near, then the glowing ones.
    std::span<const ParticleDraw> particles;
};

/// How an interface quad is shaped (drawn in the fragment stage so any size stays crisp).
enum class SpriteShape : int { Plain = 0, Rounded = 1, Circle = 2, Ring = 3, Texture = 4 };
/// How much of a quad a fill amount shows.
enum class FillMethod : int { None = 0, Horizontal = 1, Radial = 2 };

/// A texture known to a device; 0 is none.
using TextureId = uint32_t;

/// One interface quad in screen pixels (origin lower-left), corners counter-clockwise from the
/// lower-left one.
struct SpriteDraw {
    std::array<Vec2, 4> corners{};
    Vec2 size{0};  // unrotated size in pixels, for the shape's edges
    Color color{};
    SpriteShape shape = SpriteShape::Plain;
    TextureId texture = 0;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    friend bool operator==(const SpriteDraw&, const SpriteDraw&) = default;
};

/// An RGBA image, rows from the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Numbers a frame drew, for tests, the frame log and the frame-time benchmark.
struct RenderStats {
    int cameras = 0;
    int meshes = 0;  // mesh instances drawn (after culling)
    int lines = 0;
    int sprites = 0;
    int postPasses = 0;
    int drawCalls = 0;      // draw calls issued to the driver
    int shadowCasters = 0;  // mesh instances drawn into the shadow map
    int particles = 0;
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    /// Return whether this device produces pixels (false for the null device).
    virtual bool drawsPixels() const = 0;
    /// Start a frame of `width` x `height` pixels.
    virtual void BeginFrame(int width, int height) = 0;
    /// Draw one camera's view.
    virtual void DrawCamera(const CameraView& view, std::span<const MeshDraw> meshes,
                            std::span<const LineDraw> lines, const RenderSettings& settings) = 0;
    /// Draw interface quads over everything drawn so far, in order (consecutive quads of one
    /// texture share a draw call).
    virtual void DrawSprites(std::span<const SpriteDraw> sprites) = 0;
    /// Make an RGBA texture (rows from the top); returns its id.
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    /// Put the scene image drawn so far on screen (interface quads go over it). DrawSprites and
    /// ReadPixels do this themselves when it has not been done.
    virtual void FinishScene() {}
    /// Draw the sun's map for the cameras of the next frame, from `casters` seen through
    /// `sunViewProjection`; with no casters the device holds no map. Drawn after this frame's
    /// cameras, the map is finished with the frame, so the next frame's cameras never wait on it
    /// (a software rasteriser would stop to finish a map drawn just before its use).
    virtual void DrawShadowMapAhead(const Mat4& /*sunViewProjection*/,
                                    std::span<const MeshDraw> /*casters*/,
                                    const RenderSettings& /*settings*/) {}
    /// Forget the sun's map the device holds.
    virtual void DropShadowMap() {}
    /// Read the frame drawn so far.
    virtual PixelImage ReadPixels() = 0;
    /// Return what this frame drew so far.
    const RenderStats& stats() const { return stats_; }

  protected:
    RenderStats stats_;
};

}  // namespace rg
