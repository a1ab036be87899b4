/*
 * Links one upgrade button to the player's data. Construction finds the widgets, registers the
 * click and shows the current state; a click pays for the upgrade and then calls Refresh. Nothing
 * here listens to the balance, so a change made elsewhere shows only at the next Refresh.
 */
#include "game/ui/WeaponUpgradeItem.h"

#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/PlayerDataManager.h"
#include "game/scene/AudioManager.h"

namespace rg::game::UI {

namespace {

// A null path means the item itself. A missing widget yields null, which leaves its reference
// empty, and the other methods test for that before use.
template <typename T>
T* FindOn(Transform& item, const char* path) {
    Transform* found = path ? item.Find(path) : &item;
    T* component = found ? found->gameObject().GetComponent<T>() : nullptr;
    if (!component) {
        log::Error("upgrade button \"{}\" has no {} at \"{}\"", item.gameObject().name(),
                   ReadableTypeName(typeid(T)), path ? path : ".");
    }
    return component;
}

}  // namespace

WeaponUpgradeItem::WeaponUpgradeItem(Transform& item, WeaponType type)
    : button(FindOn<Button>(item, nullptr)),
      levelText(FindOn<Text>(item, "LevelText")),
      priceText(FindOn<Text>(item, "UpgradeTip/Text")),
      weaponType(type) {
    if (Transform* tip = item.Find("UpgradeTip")) {
        levelUpTip = ObjectRef(&tip->gameObject());
    } else {
        log::Error("upgrade button \"{}\" has no \"UpgradeTip\"", item.gameObject().name());
    }
    // Both calls use the references set above, so they come last.
    Regist();
    Refresh();
}

WeaponUpgradeItem::~WeaponUpgradeItem() {
    // The button can outlive this object, and its handler would then point at a destroyed item.
    if (Button* b = button.get()) {
        b->onClick.RemoveAll(this);
    }
}

// Looked up afresh on each call, so data loaded after construction is picked up.
GunInfo* WeaponUpgradeItem::gunInfo() const {
    const PlayerGunData* guns = PlayerDataManager::Instance().playerGunData.get();
    return guns ? guns->Find(weaponType) : nullptr;
}

void WeaponUpgradeItem::Regist() {
    if (Button* b = button.get()) {
        b->onClick.Add(this, &WeaponUpgradeItem::OnClickUpgradeButton);
    }
}

void WeaponUpgradeItem::Refresh() {
    const GunInfo* g = gunInfo();
    const PlayerData* data = PlayerDataManager::Instance().playerData.get();
    // Without data the widgets keep whatever they showed before.
    if (!g || !data) {
        return;
    }
    if (Text* level = levelText.get()) {
        level->SetText("Lv " + std::to_string(g->Level()));
    }
    const int price = g->GetPrice();
    // One answer decides both badge and button, so they cannot disagree. The price text is written
    // only when affordable, as the badge is hidden otherwise.
    const bool affordable = g->CanUpgrade(data->Coin.value());
    if (GameObject* tip = levelUpTip.get()) {
        tip->SetActive(affordable);
    }
    if (Button* b = button.get()) {
        b->SetInteractable(affordable);
    }
    if (affordable) {
        if (Text* text = priceText.get()) {
            text->SetText(std::to_string(price));
        }
    }
}

void WeaponUpgradeItem::OnClickUpgradeButton() {
    GunInfo* g = gunInfo();
    PlayerData* data = PlayerDataManager::Instance().playerData.get();
    // The button is only clickable while the balance covers the price; a click that arrives
    // otherwise must not drive the balance below zero.
    if (!g || !data || !g->CanUpgrade(data->Coin.value())) {
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::LevelUpBtn);
    }
    g->Upgrade(data->Coin);
    // The level, the price and the balance may all differ now, so whether the next upgrade is
    // affordable has to be worked out again.
    Refresh();
}

}  // namespace rg::game::UI
