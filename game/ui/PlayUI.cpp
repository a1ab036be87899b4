/*
 * Keeps the battle HUD in step with the game by subscribing to weapon changes, new nodes and the
 * coin balance, and passes touches on to the player's fire component. Each event redraws its own
 * part, while Refresh brings the weapon buttons, strip, title and coin count up to date together.
 * The coin value in pre is shared by Refresh and the coin handler, and decides whether a new
 * balance is counted up or written at once. OnDestroy ends the subscriptions and tweens held here.
 */
#include "game/ui/PlayUI.h"
#include "engine/ui/Localization.h"
#include "game/core/Comfort.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerArea.h"
#include "game/battle/BattleController.h"
#include "game/core/TemplateRoles.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerWeapon.h"
#include "game/ui/LevelNodeStrip.h"
#include "game/weapons/GunBase.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(PlayUI, "PlayUI") {
    t.Field("selectContent", &PlayUI::selectContent);
    t.Field("controllerView", &PlayUI::controllerView);
    t.Field("weaponA", &PlayUI::weaponA);
    t.Field("weaponB", &PlayUI::weaponB);
    t.Field("weaponC", &PlayUI::weaponC);
    t.Field("nodeContent", &PlayUI::nodeContent);
    t.Field("nodeItemTemplate", &PlayUI::nodeItemTemplate, roles::kLevelNodeItem);
    t.Field("hurtImage", &PlayUI::hurtImage);
    t.Field("loadingImage", &PlayUI::loadingImage);
    t.Field("loadingObj", &PlayUI::loadingObj);
    t.Field("loadingContentObj", &PlayUI::loadingContentObj);
    t.Field("levelTitleText", &PlayUI::levelTitleText);
    t.Field("countText", &PlayUI::countText);
    t.Field("killTipTools", &PlayUI::killTipTools);
    t.Field("hurtCurve", &PlayUI::hurtCurve);
}

namespace {

// Points at the live balance, or is null while there is no player data; callers then show 0.
Observable<int>* CoinBalance() {
    PlayerData* data = PlayerDataManager::Instance().playerData.get();
    return data ? &data->Coin : nullptr;
}

// Looked up on each call and not stored, so a touch reaches the player present at that moment, or
// nothing.
PlayerFire* Fire() {
    Player* player = Player::Instance();
    return player ? player->playerFire.get() : nullptr;
}

void SetActive(const ObjectRef& ref, bool active) {
    if (GameObject* o = ref.get()) {
        o->SetActive(active);
    }
}

void SetNumber(const Ref<Text>& text, int value) {
    if (Text* t = text.get()) {
        t->SetText(std::to_string(value));
    }
}

}  // namespace

void PlayUI::OnCreate() {
    killTipTools.SetHost(*this);
}

void PlayUI::OnFirstFrame() {
    weaponA.Bind();
    weaponB.Bind();
    weaponC.Bind();
    Observable<int>* coins = CoinBalance();
    // Read before subscribing, so the first gain counts from the balance at hand: with 120 coins,
    // a rise to 125 runs from 120, not from 0.
    pre = coins ? coins->value() : 0;

    // The events outlive nothing here but may outlive this window, so they reach it through a
    // weak handle and fall silent once it is gone.
    const Ref<PlayUI> self(this);
    if (Player* player = Player::Instance()) {
        if (PlayerWeapon* weapons = player->playerWeapon.get()) {
            weapons->OnChangeWeapon.Add(this, 0, [self] {
                if (PlayUI* ui = self.get()) {
                    ui->OnChangeWeapon();
                }
            });
        }
    }
    Battle::BattleController::Instance().OnNewNodeStart.Add(this, 0, [self] {
        if (PlayUI* ui = self.get()) {
            ui->OnNewNodeStart();
        }
    });
    if (coins) {
        coinSubscription_ = coins->Subscribe([self](const int& value) {
            if (PlayUI* ui = self.get()) {
                ui->OnCoinChanged(value);
            }
        });
    }

    if (Image* view = controllerView.get()) {
        auto* area = view->gameObject().GetComponent<PointerArea>();
        // The template may come without a touch component, in which case one is added to the view.
        if (!area) {
            area = &view->gameObject().AddComponent<PointerArea>();
        }
        area->onPointerDown.Add(this, 0, [](const PointerEventData&) {
            if (PlayerFire* fire = Fire()) {
                fire->StartHold();
            }
        });
        area->onPointerUp.Add(this, 1, [](const PointerEventData&) {
            if (PlayerFire* fire = Fire()) {
                fire->OnCancelHold();
            }
        });
        // Sliding off the surface does nothing, so the hold goes on; of these three handlers, the
        // release is the one that cancels it.
        area->onPointerExit.Add(this, 2, [](const PointerEventData&) {});
    }
}

// Stops what would otherwise keep running for a window that is gone: the coin and reload
// subscriptions, the tips and both tweens.
void PlayUI::OnDestroy() {
    weaponA.Unbind();
    weaponB.Unbind();
    weaponC.Unbind();
    dispose.Dispose();
    coinSubscription_.Dispose();
    killTipTools.disposable.Dispose();
    tween.Kill();
    tweener.Kill();
}

void PlayUI::Refresh() {
    OnChangeWeapon();
    RefreshLevelNode();
    const int id = Battle::BattleController::Instance().currentLevel.id;
    if (Text* title = levelTitleText.get()) {
        // The title shows the id less its offset: 100007 reads as level 7.
        title->SetText(
            Localization::Of(engine()).Format("hud.level", {std::to_string(id - 100000)}));
    }
    Observable<int>* coins = CoinBalance();
    // Written at once; counting up is left to OnCoinChanged.
    pre = coins ? coins->value() : 0;
    SetNumber(countText, pre);
}

void PlayUI::OnChangeWeapon() {
    // The previous gun is dropped first, so its reload cannot move the bar any more, even when
    // this method returns early below.
    dispose.Dispose();
    PlayerFire* fire = Fire();
    GunBase* current = fire ? fire->currentGun : nullptr;
    for (WeaponSelectItem* item : {&weaponA, &weaponB, &weaponC}) {
        // With no gun in hand this is false for all three, so every weapon the rig has can be
        // chosen.
        const bool inHand = current && item->type == current->Type();
        if (Button* button = item->select.get()) {
            // A weapon the rig lacks cannot be taken in hand either.
            button->SetInteractable(!inHand && item->gun() != nullptr);
        }
    }
    // Hidden until the subscription below reports reload time remaining.
    SetActive(loadingObj, false);
    if (!current) {
        return;
    }
    const float reload = current->reloadTime();  // seconds
    if (reload <= 0) {
        // No reload to show, and nothing to divide by.
        return;
    }
    // The callback holds weak handles and a copy of the reload time, not the window. A gun whose
    // reload time changes later needs another OnChangeWeapon before the bar is to scale.
    const Ref<Image> fill = loadingImage;
    const ObjectRef bar = loadingObj;
    dispose = current->reloadRemainTime.Subscribe([fill, bar, reload](const float& remain) {
        if (Image* image = fill.get()) {
            // The bar fills as the time runs out: with a 2 s reload and 0.5 s remaining it stands
            // at 0.75.
            image->fillAmount = 1 - remain / reload;
        }
        SetActive(bar, remain > 0);
    });
}

void PlayUI::OnNewNodeStart() {
    RefreshLevelNode();
}

// A gain is counted up, a loss is shown at once. The old tween is killed first, or two would write
// to the same text. As pre holds the target and not the number on screen, a rise from 10 to 20
// followed by 25 starts the second count at 20.
void PlayUI::OnCoinChanged(int value) {
    tween.Kill();
    if (pre < value) {
        const Ref<Text> text = countText;
        tween = Tween::Counter(engine(), pre, value, kCoinCountSeconds, [text](int shown) {
                    SetNumber(text, shown);
                }).SetTarget(ObjectRef(&gameObject()));
    } else {
        SetNumber(countText, value);
    }
    pre = value;
}

void PlayUI::OnHurt() {
    // A second hit during a flash restarts it from clear, so flashes do not pile up.
    tweener.Kill();
    Image* image = hurtImage.get();
    if (!image) {
        return;
    }
    image->color.a = 0;
    const Ref<Image> ref(image);
    // The comfort setting scales the peak: a scale of 0.5 would give 0.1 in place of 0.2. The
    // value runs from 0 to that peak through hurtCurve, so fading out again depends on the curve
    // coming back to 0.
    tweener =
        Tween::Value(engine(), 0.0f, kHurtAlpha * Comfort::FlashScaleOf(engine()), kHurtSeconds,
                     [ref](float alpha) {
                         if (Image* i = ref.get()) {
                             i->color.a = alpha;
                         }
                     })
            .SetEase(hurtCurve)
            .SetTarget(ObjectRef(&image->gameObject()));
}

// The whole strip is rebuilt from the current level's spawners, both on Refresh and at each new
// node.
void PlayUI::RefreshLevelNode() {
    GameObject* content = nodeContent.get();
    if (!content) {
        return;
    }
    RebuildLevelNodeStrip(content->transform(), nodeItemTemplate,
                          Battle::BattleController::Instance().currentLevel.nodeSpawners);
}

// Switches the bar's container, while the bar itself follows the reload in OnChangeWeapon.
void PlayUI::SetPlayControlsShown(bool shown) {
    SetActive(selectContent, shown);
    SetActive(loadingContentObj, shown);
}

void PlayUI::ToLevelStart() {
    SetPlayControlsShown(true);
}

void PlayUI::ToLevelEnd() {
    SetPlayControlsShown(false);
}

}  // namespace rg::game::UI
