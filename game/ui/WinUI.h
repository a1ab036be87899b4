#pragma once
// The win window: the title pops in, then the score panel, the total counts up, and finally the
// button on to the next level pops in. Its coin counter follows the balance for the whole run,
// counting up when coins arrive and jumping at once when they are spent.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/math/Curve.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

namespace rg::game::UI {

class WinUI : public UIBase {
    RG_COMPONENT(WinUI)
  public:
    /// Seconds each part takes to pop in, and the pause between them (game time).
    static constexpr double kPopSeconds = 0.3, kPauseSeconds = 1.0;
    /// Seconds the total score and the coin counter take to count up (game time).
    static constexpr double kCountSeconds = 0.5;
    /// Coin icons of the reward animation.
    static constexpr int kRewardCoins = 30;

    /// A coin icon for the reward animation.
    ResourcePath coinTemplate;
    /// Goes on to the next level.
    Ref<Button> nextButton;
    /// Coin balance; also where coins fly to.
    Ref<Text> coinText;
    /// The win title.
    ObjectRef WinText;
    /// Panel with the three score texts.
    ObjectRef ScoreContent;
    /// The next button's object, popped in last.
    ObjectRef NextButton;
    /// Ease of the title's pop-in.
    Curve winCurve;
    /// Ease of the panel's and the button's pop-in.
    Curve scoreCurve;
    /// Kill score.
    Ref<Text> killScoreText;
    /// Level score.
    Ref<Text> levelScoreText;
    /// Total score, counted up.
    Ref<Text> totalScoreText;
    /// The coins this level pays out, as the window shows them.
    Ref<Text> earnedText;
    /// Where coins flying to the counter are drawn: below the title and the scores, so they
    /// never smear over them (the window itself when unset).
    ObjectRef coinLayer;
    /// The coin value the counter last showed or is counting towards.
    int pre = 0;

    /// Replay the pop-in, show the scores with the total at 0, play the win sound.
    void Refresh() override;
    /// Pop the title, the panel and the button in from zero scale, counting the total between;
    /// the button takes taps once it starts to grow.
    void PlayWinAnim();
    /// Fly 30 coin icons out from the window's centre to the coin counter (no balance changes).
    void GetReward();
    /// Show the balance at once.
    void RefreshCoinText();
    /// Return the transform flying coins are made under.
    Transform& coinParent();

  protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

  private:
    void PlayTotalScoreAnim();
    void SetNextInteractable(bool interactable);
    void OnCoinChanged(int value);
    void OnClickNextButton();

    TweenRef sequence_;
    TweenRef totalCount_;
    TweenRef coinCount_;
    Subscription coinSubscription_;
};

}  // namespace rg::game::UI
