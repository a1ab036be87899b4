/*
 * Turns each factory call into a tween core, registers it with the engine's tween system and hands
 * back a handle sharing that core. Property tweens are built from a getter and a setter; the
 * transform ones wrap theirs around an object reference and bind the tween to the same object.
 * Settings chained on the handle change the core after it has been registered, so they must be
 * made before it first advances.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace rg {
namespace {

// Transform accessors that resolve the object on every call, so a destroyed object is never
// touched (the tween's binding stops it first; this is the second line of defence).
template <typename T>
struct TransformProperty {
    using Get = T (*)(const Transform&);
    using Set = void (*)(Transform&, const T&);

    // The accessor is a plain function pointer, so the closure holds nothing but it and the object
    // reference. A lost object reads as a default T instead of failing.
    static std::function<T()> Getter(ObjectRef object, Get get) {
        return [object, get] {
            GameObject* o = object.get();
            return o ? get(o->transform()) : T{};
        };
    }
    static std::function<void(const T&)> Setter(ObjectRef object, Set set) {
        return [object, set](const T& v) {
            if (GameObject* o = object.get()) {
                set(o->transform(), v);
            }
        };
    }
};

template <typename T>
Tween TransformTween(Engine& engine, Transform& transform, T to, double duration,
                     typename TransformProperty<T>::Get get,
                     typename TransformProperty<T>::Set set) {
    // The closures outlive this call, so they keep a reference to the object that can be checked
    // later, not the Transform&, which would dangle once the object is destroyed.
    const ObjectRef object(&transform.gameObject());
    return Tween::To<T>(engine, TransformProperty<T>::Getter(object, get),
                        TransformProperty<T>::Setter(object, set), to, duration)
        .SetTarget(object);
}

}  // namespace

Tween Tween::Start(Engine& engine, std::shared_ptr<TweenCore> core) {
    // `core` is passed on before it is moved into the handle; the other order would register an
    // empty pointer.
    TweenSystem::Of(engine).Add(core);
    return Tween(std::move(core));
}

Tween Tween::Value(Engine& engine, float from, float to, double duration,
                   std::function<void(float)> set) {
    // The wrapper adapts a by-value setter to the const reference form the core takes. It also
    // hides an empty `set`: the failure, std::bad_function_call, comes only when the value is
    // written.
    return Start(engine,
                 std::make_shared<ValueTween<float>>(
                     from, to, duration, [set = std::move(set)](const float& v) { set(v); }));
}

Tween Tween::Value(Engine& engine, Vec2 from, Vec2 to, double duration,
                   std::function<void(const Vec2&)> set) {
    return Start(engine, std::make_shared<ValueTween<Vec2>>(from, to, duration, std::move(set)));
}

Tween Tween::Value(Engine& engine, Vec3 from, Vec3 to, double duration,
                   std::function<void(const Vec3&)> set) {
    return Start(engine, std::make_shared<ValueTween<Vec3>>(from, to, duration, std::move(set)));
}

Tween Tween::Counter(Engine& engine, int from, int to, double duration,
                     std::function<void(int)> set) {
    return Start(engine, std::make_shared<ValueTween<int>>(
                             from, to, duration, [set = std::move(set)](const int& v) { set(v); }));
}

// Defined here rather than in the header, so other files can link only against the types
// instantiated below. Another value type needs its own line there.
template <typename T>
Tween Tween::To(Engine& engine, std::function<T()> get, std::function<void(const T&)> set, T to,
                double duration) {
    return Start(engine,
                 std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration));
}

template Tween Tween::To<float>(Engine&, std::function<float()>, std::function<void(const float&)>,
                                float, double);
template Tween Tween::To<int>(Engine&, std::function<int()>, std::function<void(const int&)>, int,
                              double);
template Tween Tween::To<Vec2>(Engine&, std::function<Vec2()>, std::function<void(const Vec2&)>,
                               Vec2, double);
template Tween Tween::To<Vec3>(Engine&, std::function<Vec3()>, std::function<void(const Vec3&)>,
                               Vec3, double);
template Tween Tween::To<Vec4>(Engine&, std::function<Vec4()>, std::function<void(const Vec4&)>,
                               Vec4, double);
template Tween Tween::To<Quat>(Engine&, std::function<Quat()>, std::function<void(const Quat&)>,
                               Quat, double);

Tween Tween::Fade(Engine& engine, std::function<Color()> get, std::function<void(const Color&)> set,
                  float alpha, double duration) {
    // Both lambdas keep their own copy of `get`: one reads the starting alpha, the other reads the
    // whole colour again at each write. If a red is turned blue during the fade, the next write is
    // blue with the faded alpha. No object is bound here, so whatever `get` and `set` refer to
    // must last as long as the tween, unless the caller adds SetTarget.
    auto readAlpha = [get] { return get().a; };
    auto writeAlpha = [get, set = std::move(set)](const float& a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return To<float>(engine, readAlpha, writeAlpha, alpha, duration);
}

// The world position is written on each update, so a parent that moves meanwhile does not shift
// the path; MoveLocal's path moves along with the parent.
Tween Tween::Move(Engine& engine, Transform& transform, Vec3 to, double duration) {
    return TransformTween<Vec3>(
        engine, transform, to, duration, [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vec3& v) { t.SetPosition(v); });
}

Tween Tween::MoveLocal(Engine& engine, Transform& transform, Vec3 to, double duration) {
    return TransformTween<Vec3>(
        engine, transform, to, duration, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); });
}

Tween Tween::MoveY(Engine& engine, Transform& transform, float y, double duration) {
    return TransformTween<float>(
        engine, transform, y, duration, [](const Transform& t) { return t.position().y; },
        [](Transform& t, const float& v) {
            // x and z are read afresh for each write, so something else can move them during the
            // tween. Halfway from height 0 to 4, an object now at (2, 1, 5) is put at (2, 2, 5).
            Vec3 p = t.position();
            p.y = v;
            t.SetPosition(p);
        });
}

Tween Tween::Rotate(Engine& engine, Transform& transform, Quat to, double duration) {
    return TransformTween<Quat>(
        engine, transform, to, duration, [](const Transform& t) { return t.rotation(); },
        [](Transform& t, const Quat& q) { t.SetRotation(q); });
}

Tween Tween::RotateLocal(Engine& engine, Transform& transform, Quat to, double duration) {
    return TransformTween<Quat>(
        engine, transform, to, duration, [](const Transform& t) { return t.localRotation(); },
        [](Transform& t, const Quat& q) { t.SetLocalRotation(q); });
}

Tween Tween::Scale(Engine& engine, Transform& transform, Vec3 to, double duration) {
    return TransformTween<Vec3>(
        engine, transform, to, duration, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.SetLocalScale(v); });
}

// The core keeps a pointer to the engine's generator and draws from it when the shake starts, not
// here. The order in which shakes start, rather than the order they are made, therefore decides
// which random numbers each gets.
Tween Tween::Shake(Engine& engine, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                   const ShakeSettings& settings) {
    return Start(engine, std::make_shared<ShakeTween<Vec3>>(settings, engine.random(),
                                                            std::move(get), std::move(set)));
}

Tween Tween::ShakePosition(Engine& engine, Transform& transform, const ShakeSettings& settings) {
    const ObjectRef object(&transform.gameObject());
    using P = TransformProperty<Vec3>;
    // Each write is the start position plus an offset, not a change to the current position, so
    // anything else that writes the local position during the shake is overwritten.
    return Shake(engine, P::Getter(object, [](const Transform& t) { return t.localPosition(); }),
                 P::Setter(object, [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); }),
                 settings)
        .SetTarget(object);
}

Tween Tween::ShakeRotation(Engine& engine, Transform& transform, const ShakeSettings& settings) {
    const ObjectRef object(&transform.gameObject());
    using P = TransformProperty<Quat>;
    // Shake takes Vec3 accessors only, so the rotation core is built directly: its value is a Quat
    // while its offsets stay Vec3 degrees. That path skips TransformTween as well, so the object
    // has to be bound explicitly below.
    auto core = std::make_shared<ShakeTween<Quat>>(
        settings, engine.random(),
        P::Getter(object, [](const Transform& t) { return t.localRotation(); }),
        P::Setter(object, [](Transform& t, const Quat& q) { t.SetLocalRotation(q); }));
    return Start(engine, std::move(core)).SetTarget(object);
}

}  // namespace rg
