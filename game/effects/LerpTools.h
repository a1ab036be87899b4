#pragma once
// A throw-away timer on an object of its own: calls its callback every frame for a given time on
// scaled game time, then destroys its object. Reloads and the Gatling's kick run on it.
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rg::game {

class LerpTools : public Component {
    RG_COMPONENT(LerpTools)

  public:
    /// Per-frame callback: seconds elapsed since the start (scaled), and this frame's scaled time.
    using Callback = std::function<void(float elapsed, float frameTime)>;

    /// Create an object named "LerpTools" carrying a timer of `timer` seconds that calls
    /// `onUpdate` from the next frame on, up to and including the frame that reaches `timer`.
    static LerpTools& Spawn(float timer, Callback onUpdate);

    /// Stop calling back and destroy the timer's object (once; later calls do nothing).
    void Dispose();
    /// Dispose the timer behind `handle` if it still exists, then clear the handle.
    static void Dispose(Ref<LerpTools>& handle);

    /// Total duration, in seconds.
    float timer = 0;
    /// Called every frame while running.
    Callback onUpdate;
    /// Elapsed scaled time, in seconds.
    float current = 0;
    /// Already disposed.
    bool disposabled = false;

  protected:
    void OnFrame() override;
};

}  // namespace rg::game
