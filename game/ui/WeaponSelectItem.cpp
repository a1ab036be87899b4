/*
 * Ties one weapon button to the player's gun of the same type. Bind subscribes the count text and
 * the timer image to the gun's values and registers the click; Unbind undoes all three. The gun is
 * looked up on each call, so the count and timer stay unbound if it does not exist yet when Bind
 * runs.
 */
#include "game/ui/WeaponSelectItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerWeapon.h"
#include "game/weapons/GunBase.h"

namespace rg::game::UI {

void WeaponSelectItem::Describe(RecordBuilder<WeaponSelectItem>& r) {
    r.Field("select", &WeaponSelectItem::select);
    r.Field("type", &WeaponSelectItem::type);
    r.Field("countText", &WeaponSelectItem::countText);
    r.Field("TimerImage", &WeaponSelectItem::TimerImage);
}

GunBase* WeaponSelectItem::gun() const {
    const Player* player = Player::Instance();
    const PlayerWeapon* weapons = player ? player->playerWeapon.get() : nullptr;
    if (!weapons) {
        return nullptr;
    }
    auto it = weapons->gunDic.find(type);
    return it == weapons->gunDic.end() ? nullptr : it->second.get();
}

void WeaponSelectItem::Bind() {
    BindCount();
    BindReloadTimer();
    BindClick();
}

void WeaponSelectItem::BindCount() {
    GunBase* g = gun();
    if (!g) {
        return;
    }
    // The sign is tested only here, at binding; the subscription below still writes to the hidden
    // text.
    if (g->currentBulletCount.value() < 0) {
        if (Text* text = countText.get()) {
            text->gameObject().SetActive(false);
        }
    }
    // Ends an earlier subscription, so binding again replaces it instead of adding a second.
    countSubscription_.Dispose();
    // The callback holds its own reference to the widget and does not reach into this item.
    Ref<Text> text = countText;
    countSubscription_ = g->currentBulletCount.Subscribe([text](const int& count) {
        if (Text* t = text.get()) {
            t->SetText(std::to_string(count));
        }
    });
}

void WeaponSelectItem::BindReloadTimer() {
    GunBase* g = gun();
    if (!g) {
        return;
    }
    // Read once, so a later change of the reload time shows only after binding again. The check
    // below also keeps the division from hitting zero.
    const float reload = g->reloadTime();  // seconds
    if (reload <= 0) {
        return;
    }
    reloadSubscription_.Dispose();
    Ref<Image> timer = TimerImage;
    reloadSubscription_ = g->reloadRemainTime.Subscribe([timer, reload](const float& remain) {
        if (Image* image = timer.get()) {
            // Equals remain / reload: with 0.5 s left of 2 s, 1 - 1.5 / 2 gives a fill of 0.25.
            image->fillAmount = 1 - (reload - remain) / reload;
        }
    });
}

void WeaponSelectItem::BindClick() {
    if (Button* button = select.get()) {
        // The handler is tied to this item's address, so the item must stay in place until Unbind
        // removes it.
        button->onClick.Add(this, &WeaponSelectItem::OnClickWeapon);
    }
}

void WeaponSelectItem::OnClickWeapon() {
    Player* player = Player::Instance();
    PlayerWeapon* weapons = player ? player->playerWeapon.get() : nullptr;
    if (weapons && gun()) {
        weapons->ChangeWeapon(type);
    }
}

void WeaponSelectItem::Unbind() {
    countSubscription_.Dispose();
    reloadSubscription_.Dispose();
    if (Button* button = select.get()) {
        button->onClick.RemoveAll(this);
    }
}

}  // namespace rg::game::UI
