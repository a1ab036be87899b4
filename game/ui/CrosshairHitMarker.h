#pragma once
// A mark at the crosshair when a shot lands on an enemy: a small white cross for a body hit, a
// larger gold one for a head shot, a red one with a red ring for a kill and with a gold ring for
// a kill by a head shot. Within one frame the
// strongest hit shows; it fades out over a fraction of a second of real time, so it also shows
// in slow motion.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/contracts/HitKind.h"

namespace rg::game::UI {

class CrosshairHitMarker : public Component {
    RG_COMPONENT(CrosshairHitMarker)
  public:
    /// The cross at the crosshair.
    Ref<Image> cross;
    /// The ring around it, shown for a kill (gold for a head shot's).
    Ref<Image> ring;

    /// Note a hit of `kind` on an enemy; the marker on screen shows it.
    static void ReportHit(HitKind kind);
    /// Return the kind shown now (None once it has faded).
    HitKind shownKind() const { return shown_; }
    /// Return the real seconds the marker of `kind` stays.
    static double SecondsOf(HitKind kind);

  protected:
    void OnCreate() override { instance_ = Ref<CrosshairHitMarker>(this); }
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void Show(float alpha);
    inline static Ref<CrosshairHitMarker> instance_;
    HitKind shown_ = HitKind::None;
    HitKind pending_ = HitKind::None;
    double shownAt_ = -10;
};

}  // namespace rg::game::UI
