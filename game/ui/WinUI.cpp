/*
 * Runs the win window: a timed sequence for the parts and the scores, and a separate coin counter
 * fed by the player's balance. Refresh starts the sequence and fills in the numbers, and a
 * callback inside that sequence starts the total's count-up. The coin counter is set up in
 * OnFirstFrame, follows the balance through a subscription and is released in OnDestroy. GetReward
 * is decoration on top: it moves icons and never touches the balance.
 */
#include "game/ui/WinUI.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleValueController.h"
#include "game/core/TemplateRoles.h"
#include "game/data/PlayerDataManager.h"
#include "game/scene/AudioManager.h"

namespace rg::game::UI {

// Two of the names differ only in the case of the first letter: "nextButton" is the Button that
// takes the click, "NextButton" the object that is scaled in.
RG_REGISTER_COMPONENT(WinUI, "WinUI") {
    t.Field("coinTemplate", &WinUI::coinTemplate, roles::kWindowPiece);
    t.Field("nextButton", &WinUI::nextButton);
    t.Field("coinText", &WinUI::coinText);
    t.Field("WinText", &WinUI::WinText);
    t.Field("ScoreContent", &WinUI::ScoreContent);
    t.Field("NextButton", &WinUI::NextButton);
    t.Field("winCurve", &WinUI::winCurve);
    t.Field("scoreCurve", &WinUI::scoreCurve);
    t.Field("killScoreText", &WinUI::killScoreText);
    t.Field("levelScoreText", &WinUI::levelScoreText);
    t.Field("totalScoreText", &WinUI::totalScoreText);
    t.Field("earnedText", &WinUI::earnedText);
    t.Field("coinLayer", &WinUI::coinLayer);
}

namespace {

// An empty reference is skipped, which lets the count-up callbacks keep calling this after their
// text is gone.
void SetNumber(const Ref<Text>& text, int value) {
    if (Text* t = text.get()) {
        t->SetText(std::to_string(value));
    }
}

Observable<int>* CoinBalance() {
    PlayerData* data = PlayerDataManager::Instance().playerData.get();
    return data ? &data->Coin : nullptr;
}

}  // namespace

// The total is written as 0 here because its count-up starts only later, from the sequence; the
// payout text shows the full amount at once.
void WinUI::Refresh() {
    PlayWinAnim();
    const auto& scores = Battle::BattleValueController::Instance();
    SetNumber(killScoreText, scores.killScore);
    SetNumber(levelScoreText, scores.levelScore);
    SetNumber(totalScoreText, 0);
    // The end-box sequence pays the total out once the window is open.
    SetNumber(earnedText, scores.TotalScore());
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::Win);
    }
    log::Info("播放胜利音效");
}

// With all parts set, the title grows from 0 to 0.3 s, the panel from 1.3 to 1.6 s, and the button
// from 2.6 to 2.9 s. The total starts counting at 1.6 s and is done at about 2.1 s, before the
// button appears. A part that is not set loses its pop, but the pauses stay.
void WinUI::PlayWinAnim() {
    // A replay starts from scratch: the last sequence and its count-up must not write on.
    sequence_.Kill();
    totalCount_.Kill();
    Engine& e = engine();
    Sequence sequence = Sequence::Create(e).SetTarget(ObjectRef(&gameObject()));
    auto pop = [&](const ObjectRef& part, const Curve& ease) {
        GameObject* o = part.get();
        if (!o) {
            return;
        }
        // The scale drops to zero while the sequence is being built, not when this part's turn
        // comes, so the later parts are hidden from the start.
        o->transform().SetLocalScale(Vec3(0));
        sequence.Append(Tween::Scale(e, o->transform(), 1.0f, kPopSeconds).SetEase(ease));
    };
    auto pause = [&] { sequence.AppendInterval(kPauseSeconds); };
    pop(WinText, winCurve);
    pause();
    pop(ScoreContent, scoreCurve);
    sequence.AppendCallback([this] { PlayTotalScoreAnim(); });
    pause();
    // The button takes taps from the moment it starts to grow, never while it is hidden at zero
    // scale (where it would look lit but miss every tap).
    SetNextInteractable(false);
    sequence.AppendCallback([this] { SetNextInteractable(true); });
    pop(NextButton, scoreCurve);
    sequence_ = sequence;
}

void WinUI::SetNextInteractable(bool interactable) {
    if (Button* next = nextButton.get()) {
        next->SetInteractable(interactable);
    }
}

// The total is read when the count-up starts, not when the window opens. The callback holds its
// own reference to the text and does not need the window.
void WinUI::PlayTotalScoreAnim() {
    const int total = Battle::BattleValueController::Instance().TotalScore();
    const Ref<Text> text = totalScoreText;
    totalCount_ = Tween::Counter(engine(), 0, total, kCountSeconds, [text](int shown) {
                      SetNumber(text, shown);
                  }).SetTarget(ObjectRef(&gameObject()));
}

void WinUI::OnFirstFrame() {
    if (Button* next = nextButton.get()) {
        next->onClick.Add(this, &WinUI::OnClickNextButton);
    }
    Observable<int>* coins = CoinBalance();
    if (!coins) {
        return;
    }
    // The start value is stored and shown before subscribing, so the first change is compared with
    // the number on screen and not with 0.
    pre = coins->value();
    SetNumber(coinText, pre);
    const Ref<WinUI> self(this);
    // The balance belongs to the player data, so the callback holds a checked reference to the
    // window instead of a bare pointer.
    coinSubscription_ = coins->Subscribe([self](const int& value) {
        if (WinUI* ui = self.get()) {
            ui->OnCoinChanged(value);
        }
    });
}

void WinUI::OnDestroy() {
    coinSubscription_.Dispose();
}

void WinUI::OnCoinChanged(int value) {
    // Only a rise is animated; a fall, or a notification with an unchanged value, is written
    // directly.
    if (pre < value) {
        // An earlier count-up still running ends first and the newest one writes last, so the
        // two can overlap safely.
        const Ref<Text> text = coinText;
        coinCount_ = Tween::Counter(engine(), pre, value, kCountSeconds, [text](int shown) {
                         SetNumber(text, shown);
                     }).SetTarget(ObjectRef(&gameObject()));
    } else {
        // A count-up towards a balance that no longer holds would overwrite this one.
        coinCount_.Kill();
        SetNumber(coinText, value);
    }
    // Stored at once, even while a count-up is still running. If the balance goes from 100 to 150
    // and then to 170, the second count-up runs from 150 to 170, whatever number is on screen.
    pre = value;
}

void WinUI::OnClickNextButton() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::NormalBtn);
    }
    Battle::BattleController::Instance().EnterNextBattle();
}

// Only the text is written; the stored previous value and a running count-up are left as they are.
void WinUI::RefreshCoinText() {
    if (Observable<int>* coins = CoinBalance()) {
        SetNumber(coinText, coins->value());
    }
}

Transform& WinUI::coinParent() {
    GameObject* layer = coinLayer.get();
    return layer ? layer->transform() : transform();
}

// Does nothing without the resource system, the coin text to fly to, or a template path. Each icon
// waits up to 0.2 s, drifts 0.5 s to a random spot within 200 units on each axis, flies 0.5 s to
// the counter and is destroyed, so the whole burst ends after about 1.2 s.
void WinUI::GetReward() {
    Engine& e = engine();
    auto* resources = e.GetSystem<Resources>();
    Text* target = coinText.get();
    if (!resources || !target || coinTemplate.path.empty()) {
        return;
    }
    const auto coin = resources->LoadTemplate(coinTemplate.path);
    for (int i = 0; i < kRewardCoins; ++i) {
        GameObject& icon = Instantiate(*coin, &coinParent());
        auto* rect = icon.GetComponent<RectTransform>();
        if (rect) {
            rect->SetAnchoredPosition({0, 0});
        }
        const float delay = e.random().Range(0.0f, 0.2f);  // seconds
        const Vec2 spread(e.random().Range(-200.0f, 200.0f), e.random().Range(-200.0f, 200.0f));
        const Ref<RectTransform> iconRect(rect);
        const ObjectRef iconRef(&icon);
        // The counter's position is read as the sequence is built, so icons do not follow a
        // counter that moves later. An icon without a RectTransform skips the drift but still
        // flies and is destroyed.
        Sequence::Create(e)
            .AppendInterval(delay)
            .Append(Tween::To<Vec2>(
                e,
                [iconRect] {
                    RectTransform* r = iconRect.get();
                    return r ? r->anchoredPosition() : Vec2(0);
                },
                [iconRect](const Vec2& p) {
                    if (RectTransform* r = iconRect.get()) {
                        r->SetAnchoredPosition(p);
                    }
                },
                spread, 0.5))
            .Append(Tween::Move(e, icon.transform(), target->transform().position(), 0.5))
            .AppendCallback([iconRef] {
                if (GameObject* o = iconRef.get()) {
                    o->engine().Destroy(*o);
                }
            })
            .SetEase(Ease::Linear)
            .SetTarget(iconRef);
    }
}

}  // namespace rg::game::UI
