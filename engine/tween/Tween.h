#pragma once
// Tweens: a value moved from a start to an end over a duration, on the engine's tween system.
// Every factory starts the tween at once (it first advances in this frame's tween step); chain
// the settings on the returned handle:
//
//     fovTween_ = Tween::To<float>(engine, getFov, setFov, 40.0f, 0.1);
//     Tween::Value(engine, 1.0f, 0.1f, 2.0, setScale).SetEase(curve).SetClock(TimeKind::Real);
//
// To-tweens (To, Fade, Move..., Rotate..., Scale) read their start when they start playing.
// Transform tweens are bound to the transform's object and stop silently once it is destroyed.
// Durations and delays are in seconds of the tween's clock.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenHandle.h"

namespace rg {

class Engine;

/// A handle to a tween, with the factories that start them.
class Tween : public TweenBuilder<Tween> {
  public:
    using TweenBuilder::TweenBuilder;

    // Values.
    /// Move a float from `from` to `to`, writing it through `set`.
    static Tween Value(Engine& engine, float from, float to, double duration,
                       std::function<void(float)> set);
    /// Move a 2-vector from `from` to `to`.
    static Tween Value(Engine& engine, Vec2 from, Vec2 to, double duration,
                       std::function<void(const Vec2&)> set);
    /// Move a 3-vector from `from` to `to`.
    static Tween Value(Engine& engine, Vec3 from, Vec3 to, double duration,
                       std::function<void(const Vec3&)> set);
    /// Count a whole number from `from` to `to`, writing every update (the last write is `to`
    /// unless a curve ease ends elsewhere).
    static Tween Counter(Engine& engine, int from, int to, double duration,
                         std::function<void(int)> set);
    /// Move whatever `get` reads to `to` through `set`: anchored positions, a field of view, any
    /// property with a getter and a setter (float, int, Vec2, Vec3, Vec4 or Quat).
    template <typename T>
    static Tween To(Engine& engine, std::function<T()> get, std::function<void(const T&)> set, T to,
                    double duration);
    /// Fade the alpha of a colour read by `get` to `alpha`, keeping the colour's other channels
    /// as `get` reads them at each update.
    static Tween Fade(Engine& engine, std::function<Color()> get,
                      std::function<void(const Color&)> set, float alpha, double duration);

    // Transforms.
    /// Move to a world position.
    static Tween Move(Engine& engine, Transform& transform, Vec3 to, double duration);
    /// Move to a local position.
    static Tween MoveLocal(Engine& engine, Transform& transform, Vec3 to, double duration);
    /// Move the world height (y) only.
    static Tween MoveY(Engine& engine, Transform& transform, float y, double duration);
    /// Turn to a world rotation, the shortest way.
    static Tween Rotate(Engine& engine, Transform& transform, Quat to, double duration);
    /// Turn to a local rotation, the shortest way.
    static Tween RotateLocal(Engine& engine, Transform& transform, Quat to, double duration);
    /// Scale to a local scale.
    static Tween Scale(Engine& engine, Transform& transform, Vec3 to, double duration);
    /// Scale uniformly to `to` on every axis.
    static Tween Scale(Engine& engine, Transform& transform, float to, double duration) {
        return Scale(engine, transform, Vec3(to), duration);
    }

    // Shakes (they end where they started).
    /// Shake a 3-vector read by `get` around its start.
    static Tween Shake(Engine& engine, std::function<Vec3()> get,
                       std::function<void(const Vec3&)> set, const ShakeSettings& settings);
    /// Shake a transform's local position around its start.
    static Tween ShakePosition(Engine& engine, Transform& transform, const ShakeSettings& settings);
    /// Shake a transform's local rotation around its start (strength in degrees per axis).
    static Tween ShakeRotation(Engine& engine, Transform& transform, const ShakeSettings& settings);

  private:
    static Tween Start(Engine& engine, std::shared_ptr<TweenCore> core);
};

}  // namespace rg
