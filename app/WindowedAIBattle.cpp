/*
 * Connects the units' battle events to the windows that show them. Kills, attacks and hits are
 * passed on to the HUD's kill tips, the threat display and the hit marker, while coinWindows and
 * WorldToHudPoint answer with positions read from the interface. Windows are looked up anew on
 * each call, so nothing here goes stale when one closes.
 */
#include "app/WindowedAIBattle.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ui/CrosshairHitMarker.h"
#include "game/ui/PlayUI.h"
#include "game/ui/ThreatHud.h"
#include "game/ui/UIController.h"
#include "game/ui/WinUI.h"

namespace rg::app {
namespace {

using game::UI::UIController;
using game::UI::WinName;

template <typename T>
T* Window(WinName name) {
    // Null when the window is absent or is not a T, so callers must test the result.
    return dynamic_cast<T*>(UIController::Instance().TryGetUI(name));
}

}  // namespace

void WindowedAIBattle::AddKillCount(game::HurtType hurtType) {
    if (auto* hud = Window<game::UI::PlayUI>(WinName::PlayUI)) {
        hud->killTipTools.AddKillCount(hurtType);
    }
}

void WindowedAIBattle::ReportAttack(const Component& attacker) {
    game::UI::ThreatHud::ReportAttack(attacker);
}

void WindowedAIBattle::ReportHit(game::HitKind kind) {
    game::UI::CrosshairHitMarker::ReportHit(kind);
}

game::CoinWindows WindowedAIBattle::coinWindows() const {
    // Fields of a window or counter that is not there keep their defaults.
    game::CoinWindows w;
    if (auto* hud = Window<game::UI::PlayUI>(WinName::PlayUI)) {
        w.playUI = &hud->transform();
        w.playUIShown = hud->gameObject().activeInHierarchy() && hud->enabled();
        if (Text* counter = hud->countText.get()) {
            w.playCounter = counter->transform().position();
        }
    }
    if (auto* win = Window<game::UI::WinUI>(WinName::WinUI)) {
        w.winUI = &win->coinParent();
        if (Text* counter = win->coinText.get()) {
            w.winCounter = counter->transform().position();
        }
    }
    return w;
}

Vec2 WindowedAIBattle::WorldToHudPoint(const Vec3& world) const {
    const Camera* camera = Camera::Main();
    auto* hud = Window<game::UI::PlayUI>(WinName::PlayUI);
    if (!camera || !hud) {
        // Callers can't tell this fallback from a real point at the HUD's origin.
        return Vec2(0);
    }
    // Interface transforms map canvas units to screen pixels, so the HUD's inverse takes a
    // screen point into the HUD's own space.
    const Vec3 screen = camera->WorldToScreenPoint(world);
    const Vec3 local = hud->transform().InverseTransformPoint(Vec3(screen.x, screen.y, 0));
    return Vec2(local.x, local.y);
}

}  // namespace rg::app
