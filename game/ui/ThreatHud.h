#pragma once
// The battle display's threat and health read-out, drawn over the fight and never in the way of
// a touch: ten pips for the defended target's health that shake when it is hit, a marker around
// the crosshair that points towards whoever landed the hit, and edge markers for every enemy out
// of sight — on foot, riding (its vehicle is marked) or flying — before it can hurt the player,
// with markers of their own for runners carrying a bomb.
#include <optional>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace rg::game::UI {

class ThreatHud : public Component {
    RG_COMPONENT(ThreatHud)
  public:
    /// Seconds a hit marker stays (fading out) and an attacker counts as attacking.
    static constexpr double kHitMarkerSeconds = 1.2;
    static constexpr double kAttackMemorySeconds = 2.5;
    /// Canvas units kept free between an out-of-sight marker and the screen's sides, top bar
    /// and weapon buttons.
    static constexpr float kEdgeMargin = 90.0f;
    static constexpr float kTopBand = 250.0f;
    static constexpr float kBottomBand = 280.0f;
    /// Canvas units kept between the centres of two out-of-sight markers on the same edge.
    static constexpr float kMarkerGap = 110.0f;
    /// The hit marker circles the crosshair at this share of the screen's half width.
    static constexpr float kRingShare = 0.78f;

    /// Parent of the pips; it is what shakes.
    Ref<RectTransform> healthContent;
    /// One pip per hit point, left to right.
    std::vector<Ref<Image>> healthPips;
    /// The hit-direction marker (an arrow pointing right when not turned).
    Ref<RectTransform> hitMarker;
    /// Markers for attackers out of sight (arrows pointing right when not turned).
    std::vector<Ref<RectTransform>> offscreenMarkers;
    /// Markers for bomb runners out of sight, the same way round.
    std::vector<Ref<RectTransform>> bombMarkers;

    /// Note that `attacker` just struck the defended target (from the units' attacks); the
    /// display shows where the next hit came from and keeps out-of-sight attackers marked.
    static void ReportAttack(const Component& attacker);

    /// Return the hit marker's direction from the screen's centre (x right, y up; zero when none
    /// shows).
    Vec2 hitMarkerDirection() const;
    /// Return the number of out-of-sight attackers marked now (bomb runners included).
    int offscreenCount() const;
    /// Return the number of out-of-sight bomb runners marked now.
    int bombCount() const;
    /// Return the pips lit now.
    int litPips() const;

  protected:
    void OnCreate() override { instance_ = Ref<ThreatHud>(this); }
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    struct Attack {
        ObjectRef attacker;
        double at = 0;  // real seconds
    };
    struct Threat {
        const GameObject* who = nullptr;
        bool bomb = false;
        float distance = 0;
    };
    /// Return everyone to mark if out of sight, nearest first: the live enemies of the
    /// registry (a rider through its vehicle) and whoever attacked lately.
    std::vector<Threat> Threats() const;
    /// Show the out-of-sight ones among `threats` on `markers`, clear of the markers already
    /// at `placed` (which gains theirs); return how many show.
    int MarkOutOfSight(const std::vector<Threat>& threats, bool bombs,
                       const std::vector<Ref<RectTransform>>& markers,
                       std::vector<Vec2>& placed) const;
    /// Move `marker` along its edge until it stands clear of every position in `placed`.
    void Spread(RectTransform& marker, const std::vector<Vec2>& placed) const;
    void ShowHealth(int hp);
    void PointHitMarker(const Vec3& from);
    void PlaceOnEdge(RectTransform& marker, Vec2 direction) const;
    void PlaceAroundCentre(RectTransform& marker, Vec2 direction) const;
    Vec2 HalfExtent() const;
    /// Return the edge direction of `world` from the view (x right, y up), or nothing when it is
    /// in sight.
    std::optional<Vec2> OutOfSight(const Vec3& world) const;

    inline static Ref<ThreatHud> instance_;
    std::vector<Attack> attacks_;
    int shownHp_ = -1;
    double shakeStart_ = -10;
    Vec2 healthHome_{0};
    double hitStart_ = -10;
    Vec3 hitFrom_{0};
    Vec2 hitDirection_{0};
    int offscreenShown_ = 0;
    int bombsShown_ = 0;
};

}  // namespace rg::game::UI
