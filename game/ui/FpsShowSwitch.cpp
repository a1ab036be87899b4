/*
 * Toggles the frame-rate overlay on F3, reading the live instance instead of keeping a flag, so an
 * overlay created or removed elsewhere is still noticed.
 */
#include "game/ui/FpsShowSwitch.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "game/ui/FpsShow.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(FpsShowSwitch, "FpsShowSwitch") {
    t.Field("overlay", &FpsShowSwitch::overlay);
}

bool FpsShowSwitch::shown() const {
    return FpsShow::Instance() != nullptr;
}

void FpsShowSwitch::Show() {
    if (shown()) {
        return;
    }
    auto* resources = engine().GetSystem<Resources>();
    if (resources) {
        Instantiate(*resources->LoadTemplate(overlay));
    }
}

void FpsShowSwitch::Hide() {
    if (FpsShow* live = FpsShow::Instance()) {
        // The whole object goes, so the next Show builds a fresh overlay from the template.
        engine().Destroy(live->gameObject());
    }
}

void FpsShowSwitch::OnFrame() {
    const Input* input = engine().GetSystem<Input>();
    if (input && input->GetKeyDown(Key::F3)) {
        shown() ? Hide() : Show();
    }
}

}  // namespace rg::game::UI
