#pragma once
// Singletons of components that live on a scene object of the start scene.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace rg::game::WF {

/// A component registered as the one instance of T when it is created; the most recently created
/// wins. T derives from MonoSingleton<T> and names its object with `static constexpr const char*
/// kObjectName`.
template <typename T>
class MonoSingleton : public Component {
  public:
    /// Return the registered component. With none registered (none yet, or it was destroyed) a
    /// new object named after T is made to carry a fresh T, which has none of the values a scene
    /// file would give it.
    static T& Instance() {
        if (T* registered = instance_.get()) {
            return *registered;
        }
        GameObject& holder = Engine::Current().CreateObject(T::kObjectName);
        T& made = holder.template AddComponent<T>();
        instance_ = Ref<T>(&made);  // also covers a creation hook deferred by a construction scope
        return made;
    }
    /// Return the registered component, or null.
    static T* TryInstance() { return instance_.get(); }

  protected:
    void OnCreate() override { instance_ = Ref<T>(static_cast<T*>(this)); }

  private:
    inline static Ref<T> instance_;
};

}  // namespace rg::game::WF
