#include "game/ui/UISafeArea.h"

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(UISafeArea, "UISafeArea") {}

void UISafeArea::OnFirstFrame() {
    const Screen* screen = engine().GetSystem<Screen>();
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!screen || !rect) {
        return;
    }
    const float inset = (float(screen->height()) - screen->safeArea().height) * 0.5f;  // pixels
    if (inset <= 0) {
        return;
    }
    // The offset is in canvas units; the cut-out is measured in screen pixels.
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    // The top edge comes down; the sides stay where they are.
    rect->SetOffsetMax({rect->offsetMax().x, -inset / scale});
}

}  // namespace rg::game::UI
