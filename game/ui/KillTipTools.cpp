/*
 * Counts kills into a streak and plays it back as animated tips that may lag behind the count.
 * AddKillCount raises currentCount and starts CatchUp on the host; CatchUp calls ShowTip until
 * currentShowCount has caught up, and ShowTip picks the small or the big tip and restarts the
 * timer that ends the streak in HideTips. SetHost must come first, since without a host kills are
 * counted but no tip is played. Tweens that drive the same property are killed before a new value
 * is set, or the old one would overwrite it.
 */
#include "game/ui/KillTipTools.h"
#include "engine/ui/Localization.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleValueController.h"
#include "game/effects/CameraShake.h"
#include "game/player/Player.h"

namespace rg::game::UI {

namespace {

Transform* TransformOf(const ObjectRef& ref) {
    GameObject* o = ref.get();
    return o ? &o->transform() : nullptr;
}

// Set `text` and return the scale at which it fits `width` (1 when it does already).
float FitText(Text& text, const std::string& shown, float width) {
    // Set before measuring, because the size wanted is that of the new text. A text 500 wide
    // against a width of 400 gives 0.8.
    text.SetText(shown);
    const float measured = text.preferredSize().x;
    return measured > width ? width / measured : 1.0f;
}

}  // namespace

void KillTipTools::Describe(RecordBuilder<KillTipTools>& r) {
    r.Field("countText", &KillTipTools::countText);
    r.Field("countText2", &KillTipTools::countText2);
    r.Field("content", &KillTipTools::content);
    r.Field("content2", &KillTipTools::content2);
    r.Field("contentRect", &KillTipTools::contentRect);
    r.Field("canvasGroup2", &KillTipTools::canvasGroup2);
}

void KillTipTools::AddKillCount(HurtType hurtType) {
    queue.push(hurtType);
    currentCount += 1;
    // Passes the number of kills before this one in the streak: 0 for the first, 2 for the third.
    Battle::BattleValueController::Instance().AddKillCount(currentCount - 1);
    // The running routine reads currentCount again on each pass, so it picks this kill up by
    // itself; a second routine would step the tips twice as fast.
    if (isOnShow) {
        return;
    }
    if (Component* host = host_.get()) {
        host->StartRoutine(CatchUp());
    }
}

Routine KillTipTools::CatchUp() {
    isOnShow = true;
    // Waiting a frame lets kills landing together be counted before the first tip is chosen.
    co_await NextFrame();
    while (currentShowCount < currentCount && currentCount > 1) {
        ShowTip();
        co_await WaitRealSeconds(kStepSeconds);
    }
    isOnShow = false;
}

void KillTipTools::ShowTip() {
    // Drops the timer of the previous tip, which would otherwise end the streak too early.
    disposable.Dispose();
    // With 2 shown and 7 counted, the next tips are 5, 6 and 7; the small tips for 3 and 4 are
    // skipped.
    if (currentShowCount <= kBigTipCount - 1 && currentCount >= kBigTipCount) {
        currentShowCount = kBigTipCount;
    } else {
        currentShowCount += 1;
    }
    TimerOptions options;
    if (Component* host = host_.get()) {
        options.owner = ObjectRef(&host->gameObject());
    }
    disposable = Engine::Current().timers().After(
        kHideSeconds, [this] { HideTips(); }, options);
    if (currentShowCount < kBigTipCount) {
        PlaySmallTip();
    } else {
        PlayBigTip();
    }
}

void KillTipTools::PlaySmallTip() {
    show1 = true;
    if (!queue.empty()) {
        queue.pop();
    }
    if (currentShowCount >= kBigTipCount) {
        PlayBigTip();
        return;
    }
    Engine& engine = Engine::Current();
    float fit = 1;
    if (Text* text = countText.get()) {
        fit = FitText(
            *text,
            Localization::Of(engine).Format(
                "hud.killStreak", {"<size=110>" + std::to_string(currentShowCount) + "</size>"}),
            kSmallTextWidth);
        // Written even when the fit is 1, to undo the shrinking of an earlier, longer text.
        text->transform().SetLocalScale({fit, fit, 1});
    }
    if (Transform* root = TransformOf(content)) {
        smallPop_.Kill();
        root->SetLocalScale({kSmallPopScale, kSmallPopScale, 1});
        smallPop_ = Tween::Scale(engine, *root, 1.0f, 0.1).SetClock(TimeKind::Real);
    }
    if (RectTransform* rect = contentRect.get()) {
        // A slide-out still running would carry the tip away again.
        smallSlide_.Kill();
        rect->SetAnchoredPosition({kSmallTipX, kSmallTipY});
    }
}

void KillTipTools::PlayBigTip() {
    Engine& engine = Engine::Current();
    // Clears the small tip away so that the two do not show together.
    if (show1) {
        SlideSmallTipOut();
    }
    show2 = true;
    // A fade-out still running from the last hide would go on lowering the opacity restored below.
    bigFade_.Kill();
    bigGrow_.Kill();
    if (AlphaGroup* group = canvasGroup2.get()) {
        group->alpha = 1;
    }
    if (Transform* root = TransformOf(content2)) {
        root->SetLocalScale({1, 1, 1});
    }
    if (Player* player = Player::Instance()) {
        if (CameraShake* shake = player->cameraShake.get()) {
            shake->EffectShake();
        }
    }
    if (Text* text = countText2.get()) {
        const float fit = FitText(
            *text,
            Localization::Of(engine).Format(
                "hud.killStreakBig", {"<size=150>" + std::to_string(currentShowCount) + "</size>"}),
            kBigTextWidth);
        bigPop_.Kill();
        // The fit goes on the text and not on the root, which the hide animation scales. A fit of
        // 0.8 pops in at 1.3 * 0.8 = 1.04 and settles at 0.8.
        text->transform().SetLocalScale({kBigPopScale * fit, kBigPopScale * fit, 1});
        bigPop_ = Tween::Scale(engine, text->transform(), fit, 0.1).SetClock(TimeKind::Real);
    }
}

void KillTipTools::SlideSmallTipOut() {
    RectTransform* rect = contentRect.get();
    if (!rect) {
        return;
    }
    smallSlide_.Kill();
    // The tween outlives this call, so it holds a handle and looks the rectangle up each time;
    // once that is gone, the getter returns the end position and the setter does nothing.
    Ref<RectTransform> ref(rect);
    smallSlide_ = Tween::To<float>(
                      Engine::Current(),
                      [ref] {
                          RectTransform* r = ref.get();
                          return r ? r->anchoredPosition().x : kSlideOutX;
                      },
                      [ref](const float& x) {
                          if (RectTransform* r = ref.get()) {
                              r->SetAnchoredPosition({x, r->anchoredPosition().y});
                          }
                      },
                      kSlideOutX, 0.15)
                      .SetTarget(ObjectRef(&rect->gameObject()));
}

void KillTipTools::HideTips() {
    // Resetting the counts first also stops a CatchUp that is still waiting: its next test, 1 < 0,
    // fails.
    Hide();
    PlayHideAnim1();
    PlayHideAnim2();
}

void KillTipTools::PlayHideAnim1() {
    if (show1) {
        SlideSmallTipOut();
    }
}

void KillTipTools::PlayHideAnim2() {
    if (!show2) {
        return;
    }
    Engine& engine = Engine::Current();
    if (AlphaGroup* group = canvasGroup2.get()) {
        Ref<AlphaGroup> ref(group);
        bigFade_.Kill();
        // Starts from the current opacity, so hiding again during a fade does not make the tip
        // flash back.
        bigFade_ = Tween::Value(engine, group->alpha, 0.0f, 0.2, [ref](float a) {
                       if (AlphaGroup* g = ref.get()) {
                           g->alpha = a;
                       }
                   }).SetTarget(ObjectRef(&group->gameObject()));
    }
    if (Transform* root = TransformOf(content2)) {
        bigGrow_.Kill();
        bigGrow_ = Tween::Scale(engine, *root, 1.2f, 0.2);
    }
}

void KillTipTools::Hide() {
    currentCount = 0;
    // Starts at 1 and not 0, so that the first tip of a streak reads 2.
    currentShowCount = 1;
}

}  // namespace rg::game::UI
