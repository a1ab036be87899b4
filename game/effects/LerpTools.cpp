#include "game/effects/LerpTools.h"

#include "engine/content/ValueRanges.h"
#include "engine/core/Engine.h"

namespace rg::game {

RG_REGISTER_COMPONENT(LerpTools, "LerpTools") {
    t.Field("timer", &LerpTools::timer, 0.0f, ranges::kMaxSeconds);
}

LerpTools& LerpTools::Spawn(float timer, Callback onUpdate) {
    GameObject& holder = Engine::Current().CreateObject("LerpTools");
    LerpTools& tools = holder.AddComponent<LerpTools>();
    tools.timer = timer;
    tools.onUpdate = std::move(onUpdate);
    return tools;
}

void LerpTools::OnFrame() {
    // The object is only marked for destruction, so a disposed timer must not run again this
    // frame (a callback may dispose it, or a later component may in the same frame).
    if (disposabled) {
        return;
    }
    const auto dt = static_cast<float>(engine().time().deltaTime);
    current += dt;
    if (onUpdate) {
        // A copy: the callback may dispose this timer and drop the callback it runs in.
        Callback callback = onUpdate;
        callback(current, dt);
    }
    if (!disposabled && current >= timer) {
        Dispose();
    }
}

void LerpTools::Dispose() {
    if (disposabled) {
        return;
    }
    disposabled = true;
    onUpdate = nullptr;
    if (!gameObject().destroyRequested()) {
        engine().Destroy(gameObject());
    }
}

void LerpTools::Dispose(Ref<LerpTools>& handle) {
    if (LerpTools* tools = handle.get()) {
        tools->Dispose();
    }
    handle.Reset();
}

}  // namespace rg::game
