#pragma once
// A camera renders the scene from its object's position along its forward (+z), into the whole
// screen. Cameras draw in ascending depth; a later camera draws over earlier ones.
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace rg {

class GameObject;

/// What a camera clears before drawing.
enum class ClearFlags { SolidColor, DepthOnly, Nothing };

/// A ray in world space.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
    RG_COMPONENT(Camera)
  public:
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;    // metres
    float farClipPlane = 1000.0f;  // metres
    float depth = 0.0f;            // draw order: higher draws later, over lower
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;

    /// Return the matrix from world space to OpenGL view space (looking down -z).
    Mat4 viewMatrix() const;
    /// Return the perspective projection for a width / height `aspect`.
    Mat4 projectionMatrix(float aspect) const;
    /// Return the screen point of a world point: x, y in pixels (origin lower-left, y up) and z
    /// the distance in metres in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// Return the ray from the camera through a screen point in pixels.
    Ray ScreenPointToRay(const Vec2& screen) const;
    /// Return the screen size in pixels the camera renders to.
    Vec2 pixelSize() const;

    /// Copy every camera setting (not the object) from `other`.
    void CopyFrom(const Camera& other);
    /// Return the camera the game looks through: the first enabled camera on an object tagged
    /// "MainCamera", else the enabled camera of lowest depth; null when there is none.
    static Camera* Main();

  private:
    // The last view and projection worked out, with what they were worked out from: the game
    // projects dozens of points a frame (markers, the bot's eyes) through a camera that moved
    // once.
    struct ViewCache {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Mat4 matrix{1};
    };
    struct ProjectionCache {
        float fieldOfView = 0, aspect = 0, nearClipPlane = 0, farClipPlane = 0;
        Mat4 matrix{1};
    };
    mutable std::optional<ViewCache> view_;
    mutable std::optional<ProjectionCache> projection_;
};

/// Make a copy of `source`'s object (same world pose, name with " (Clone)") carrying a camera with
/// the same settings, under `parent` or at the scene root; returns the new camera.
Camera& CloneCamera(const Camera& source, Transform* parent = nullptr);

}  // namespace rg
