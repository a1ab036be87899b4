/*
 * Turns a camera's plain fields and its object's transform into view and projection matrices,
 * screen points and rays, and picks the camera the game looks through. Both matrices are worked
 * out on demand and kept in caches that are checked against the current inputs on each call, so
 * changing a field or moving the object needs no notice to the camera. WorldToScreenPoint goes
 * through both matrices, while ScreenPointToRay needs only the field of view and the transform.
 * The caches are filled inside const methods without a lock, so one camera must not be queried
 * from two threads at once.
 */
#include "engine/render/Camera.h"

#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace rg {

RG_REGISTER_COMPONENT(Camera, "Camera") {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("clearFlags", &Camera::clearFlags,
            {{"SolidColor", ClearFlags::SolidColor},
             {"DepthOnly", ClearFlags::DepthOnly},
             {"Nothing", ClearFlags::Nothing}});
}

namespace {

/// Bitwise: a cached matrix is reused only for the very inputs it was worked out from.
template <typename T>
bool SameBits(const T& a, const T& b) {
    // Unlike ==, this treats 0.0 and -0.0 as different, which costs one rebuild, and a NaN as
    // equal to itself, so it does not rebuild on each call.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (!view_ || !SameBits(view_->position, position) || !SameBits(view_->rotation, rotation)) {
        // World to camera-local (x right, y up, z forward), then z flipped for OpenGL's -z
        // forward.
        const Mat4 cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
        // The right-hand factor applies first: a point 5 metres ahead becomes z = 5 in camera
        // space, then z = -5 in view space. The object's scale is left out on purpose of the pose.
        view_ = ViewCache{position, rotation,
                          glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld)};
    }
    return view_->matrix;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    const ProjectionCache key{fieldOfView, aspect, nearClipPlane, farClipPlane, Mat4(1)};
    if (!projection_ || !SameBits(projection_->fieldOfView, key.fieldOfView) ||
        !SameBits(projection_->aspect, key.aspect) ||
        !SameBits(projection_->nearClipPlane, key.nearClipPlane) ||
        !SameBits(projection_->farClipPlane, key.farClipPlane)) {
        projection_ = key;
        projection_->matrix =
            glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
    }
    return projection_->matrix;
}

Vec2 Camera::pixelSize() const {
    if (const Screen* s = engine().GetSystem<Screen>()) {
        return {float(s->width()), float(s->height())};
    }
    return {540, 960};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec2 size = pixelSize();
    const Vec4 view = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix(size.x / size.y) * view;
    // clip.w is the depth in front of the camera, so a point in the camera's own plane would
    // divide by zero. Behind the camera w is negative and x and y come out mirrored; callers must
    // check the sign of the returned z.
    const float w = std::abs(clip.w) < 1e-9f ? 1e-9f : clip.w;
    const Vec2 ndc = Vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, -view.z};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec2 size = pixelSize();
    const Vec2 ndc = screen / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the plane one metre ahead: at 60 degrees tanHalf is about 0.577, so the middle of
    // the top edge gives (0, 0.577, 1) and the screen centre gives (0, 0, 1).
    const Vec3 local(ndc.x * tanHalf * size.x / size.y, ndc.y * tanHalf, 1.0f);
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.rotation() * local)};
}

void Camera::CopyFrom(const Camera& other) {
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    depth = other.depth;
    backgroundColor = other.backgroundColor;
    clearFlags = other.clearFlags;
}

Camera* Camera::Main() {
    Engine* e = Engine::TryCurrent();
    if (!e) {
        return nullptr;
    }
    // The enabled cameras are looked up again only when the engine's lookups may have changed
    // (a camera added, enabled, retagged, destroyed, an object activated, a scene unloading);
    // depths are plain fields, so the lowest is picked on every call.
    struct Candidates {
        uint32_t engine = 0;
        uint64_t version = 0;
        Ref<Camera> tagged;
        std::vector<Ref<Camera>> enabled;
    };
    static Candidates cached;
    if (cached.engine != e->serial() || cached.version != e->hierarchyVersion()) {
        cached = {e->serial(), e->hierarchyVersion(), {}, {}};
        for (Camera* c : e->FindAll<Camera>()) {
            if (!c->enabled()) {
                continue;
            }
            if (c->gameObject().tag() == "MainCamera") {
                cached.tagged = c;
                // The rest of the list is not needed: a tagged camera wins whatever its depth.
                break;
            }
            cached.enabled.push_back(c);
        }
    }
    if (Camera* tagged = cached.tagged.get()) {
        return tagged;
    }
    Camera* lowest = nullptr;
    for (const Ref<Camera>& ref : cached.enabled) {
        Camera* c = ref.get();
        // The strict comparison keeps the first camera found when depths are equal.
        if (c && (!lowest || c->depth < lowest->depth)) {
            lowest = c;
        }
    }
    return lowest;
}

Camera& CloneCamera(const Camera& source, Transform* parent) {
    const GameObject& from = source.gameObject();
    GameObject& copy = source.engine().CreateObject(from.name() + " (Clone)", parent);
    copy.SetLayer(from.layer());
    // With the tag copied, a clone of a "MainCamera" is itself a candidate in Main().
    copy.SetTag(from.tag());
    copy.transform().SetPositionAndRotation(from.transform().position(),
                                            from.transform().rotation());
    copy.transform().SetLocalScale(from.transform().localScale());
    Camera& camera = copy.AddComponent<Camera>();
    camera.CopyFrom(source);
    return camera;
}

}  // namespace rg
