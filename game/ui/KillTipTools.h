#pragma once
// The kill-streak tips of the battle HUD. Every kill of the streak is counted at once; the tip
// shown climbs one step every 0.1 s of real time until it reaches the count: a small tip
// ("Kill X 2" to "Kill X 4"), then from 5 on a big tip with a screen jitter. A single kill shows
// nothing. The streak ends 1 s of game time after the last tip shown.
#include <queue>

#include "engine/content/Record.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/contracts/HurtType.h"

namespace rg::game::UI {

class KillTipTools {
  public:
    /// The streak number from which the big tip shows.
    static constexpr int kBigTipCount = 5;
    /// Real seconds between two steps of the shown streak.
    static constexpr double kStepSeconds = 0.1;
    /// Game seconds after the last tip until the streak ends and the tips hide.
    static constexpr double kHideSeconds = 1.0;
    /// Where the small tip shows (anchored position of its top-right corner, canvas units: just
    /// under the top bar at the right, where it hides no enemy) and how far right it slides to
    /// leave.
    static constexpr float kSmallTipX = 500, kSmallTipY = 780, kSlideOutX = 1100;
    /// The tips' scale as they pop in, before they settle at 1.
    static constexpr float kSmallPopScale = 1.25f, kBigPopScale = 1.3f;
    /// The widest a tip's text may be at rest, canvas units: a longer streak's text is scaled
    /// down to it, so a tip stays on screen at any streak, popping in included.
    static constexpr float kSmallTextWidth = 400, kBigTextWidth = 380;

    /// Kills in the current streak.
    int currentCount = 0;
    /// Streak number shown last; 1 when nothing is shown.
    int currentShowCount = 1;
    /// Kept for the data model; nothing reads it.
    float timer = 0;
    /// The pending hide timer.
    Subscription disposable;
    /// Text of the small tip.
    Ref<Text> countText;
    /// Text of the big tip.
    Ref<Text> countText2;
    /// Root of the small tip.
    ObjectRef content;
    /// Root of the big tip.
    ObjectRef content2;
    /// The small tip's rectangle (slid in and out).
    Ref<RectTransform> contentRect;
    /// The big tip's opacity.
    Ref<AlphaGroup> canvasGroup2;
    /// The small tip has been shown.
    bool show1 = false;
    /// The big tip has been shown.
    bool show2 = false;
    /// The catch-up routine is running.
    bool isOnShow = false;
    /// The cause of every kill; each small tip takes the oldest.
    std::queue<HurtType> queue;

    /// Run the catch-up routine on `host` (the window owning these tips), so it ends with it.
    void SetHost(Component& host) { host_ = Ref<Component>(&host); }
    /// Count a kill: the streak score grows, and the tips catch up from the next frame on.
    void AddKillCount(HurtType hurtType);
    /// Show the next streak number (a jump to 5 once the streak reached 5) and restart the hide
    /// timer.
    void ShowTip();
    /// The streak ends: counts reset, both tips leave.
    void HideTips();
    /// Slide the small tip out to the right (if it was ever shown).
    void PlayHideAnim1();
    /// Fade and grow the big tip out (if it was ever shown).
    void PlayHideAnim2();
    /// Reset the two counts only.
    void Hide();

    static void Describe(RecordBuilder<KillTipTools>& r);

  private:
    Routine CatchUp();
    void PlaySmallTip();
    void PlayBigTip();
    void SlideSmallTipOut();

    Ref<Component> host_;
    TweenRef smallPop_, smallSlide_, bigPop_, bigFade_, bigGrow_;
};

}  // namespace rg::game::UI
