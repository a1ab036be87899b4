/*
 * Animates the main camera's zoom through a tween that reads and writes the field of view by
 * handle, so a camera destroyed midway is skipped.
 */
#include "game/weapons/FieldOfViewTween.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace rg::game {

TweenRef TweenMainFieldOfView(float degrees, double seconds) {
    Camera* camera = Camera::Main();
    if (!camera) {
        return {};
    }
    Ref<Camera> ref(camera);
    // Copied now so that the getter still has a value to return once the camera is gone.
    const float fallback = camera->fieldOfView;
    return Tween::To<float>(
               Engine::Current(),
               [ref, fallback] {
                   const Camera* c = ref.get();
                   return c ? c->fieldOfView : fallback;
               },
               [ref](const float& fov) {
                   if (Camera* c = ref.get()) {
                       c->fieldOfView = fov;
                   }
               },
               degrees, seconds)
        .SetTarget(ObjectRef(&camera->gameObject()));
}

}  // namespace rg::game
