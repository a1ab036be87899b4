/*
 * Keeps one upgrade button in step with the player data and carries out its upgrade. The
 * constructor finds the widgets once and holds them by reference, so later code checks each one
 * before it is used. Refresh reads the weapon entry and the coin balance and writes every widget
 * from them. A click pays for an upgrade and then calls Refresh, while a press on a button that is
 * out of reach only shakes the badge. Both handlers read the player data again rather than
 * trusting what was last drawn.
 */
#include "game/ui/WeaponUpgradeItem.h"
#include "engine/ui/Localization.h"

#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerWeaponSaveData.h"
#include "game/scene/AudioManager.h"
#include "game/scene/GameSounds.h"

namespace rg::game::UI {

namespace {

// A null path means the item itself. A missing object and a missing component are both logged the
// same way and give null, which the callers store as an empty reference.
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

// The listeners are added before the first Refresh, and Refresh runs last because it writes to the
// widgets found above. Without an "UpgradeTip" the badge references stay empty and the level text
// and button still work.
WeaponUpgradeItem::WeaponUpgradeItem(Transform& item, WeaponType type)
    : button(FindOn<Button>(item, nullptr)),
      levelText(FindOn<Text>(item, "LevelText")),
      priceText(FindOn<Text>(item, "UpgradeTip/Text")),
      weaponType(type) {
    if (Transform* tip = item.Find("UpgradeTip")) {
        levelUpTip = ObjectRef(&tip->gameObject());
        if (const auto* rect = tip->gameObject().GetComponent<RectTransform>()) {
            // The rest position is read once, before any shake can move the badge; each shake
            // starts from it.
            tipHome_ = rect->anchoredPosition();
        }
        missingText = Ref<Text>(FindOn<Text>(item, "UpgradeTip/Missing"));
        tipBack = Ref<Image>(FindOn<Image>(item, "UpgradeTip/Back"));
    } else {
        log::Error("upgrade button \"{}\" has no \"UpgradeTip\"", item.gameObject().name());
    }
    Regist();
    Refresh();
}

// The listeners are registered under this item's address, so they must go before the item does, or
// a later tap would call into a dead object.
WeaponUpgradeItem::~WeaponUpgradeItem() {
    if (Button* b = button.get()) {
        b->onClick.RemoveAll(this);
        b->onPointerDown.RemoveAll(this);
    }
    shake_.Kill();
}

// With a price of 300 and 180 coins the text is built from 120; with 300 coins or more it is
// empty, so a negative amount is never shown.
std::string WeaponUpgradeItem::MissingText(const Localization& texts, int price, int coins) {
    return coins >= price ? std::string()
                          : texts.Format("main.need", {std::to_string(price - coins)});
}

GunInfo* WeaponUpgradeItem::gunInfo() const {
    const PlayerGunData* guns = PlayerDataManager::Instance().playerGunData.get();
    return guns ? guns->Find(weaponType) : nullptr;
}

void WeaponUpgradeItem::Regist() {
    if (Button* b = button.get()) {
        b->onClick.Add(this, &WeaponUpgradeItem::OnClickUpgradeButton);
        b->onPointerDown.Add(this, &WeaponUpgradeItem::OnPressUpgradeButton);
    }
}

void WeaponUpgradeItem::Refresh() {
    const GunInfo* g = gunInfo();
    const PlayerData* data = PlayerDataManager::Instance().playerData.get();
    // Before the player data is there, the widgets keep whatever they showed.
    if (!g || !data) {
        return;
    }
    if (Text* level = levelText.get()) {
        level->SetText(Localization::Of(level->engine())
                           .Format("main.weaponLevel", {std::to_string(g->Level())}));
    }
    const int price = g->GetPrice();
    const int coins = data->Coin.value();
    const bool affordable = g->CanUpgrade(coins);
    const bool topLevel = g->Level() >= PlayerWeaponSaveData::kMaxLevel;
    // The price and missing texts sit under this badge, so at the top level they vanish with it
    // even though they are still written below.
    if (GameObject* tip = levelUpTip.get()) {
        tip->SetActive(!topLevel);
    }
    if (Button* b = button.get()) {
        b->SetInteractable(affordable);
    }
    if (Text* text = priceText.get()) {
        text->SetText(std::to_string(price));
    }
    if (Text* missing = missingText.get()) {
        missing->SetText(MissingText(Localization::Of(missing->engine()), price, coins));
    }
    if (Image* back = tipBack.get()) {
        back->color = affordable ? Color{0.3f, 0.77f, 0.38f, 1} : Color{0.36f, 0.38f, 0.44f, 1};
    }
}

void WeaponUpgradeItem::OnPressUpgradeButton(const PointerEventData& /*e*/) {
    const GunInfo* g = gunInfo();
    const PlayerData* data = PlayerDataManager::Instance().playerData.get();
    GameObject* tip = levelUpTip.get();
    auto* rect = tip ? tip->GetComponent<RectTransform>() : nullptr;
    // The shake is kept for a weapon that could still rise but is not affordable; at the top level
    // there is no badge to shake.
    if (!g || !data || !rect || g->CanUpgrade(data->Coin.value()) ||
        g->Level() >= PlayerWeaponSaveData::kMaxLevel) {
        return;
    }
    PlaySound("deny");
    // A second press during a shake must first put the badge back home. Otherwise the new shake
    // would take a displaced position as its start, and quick taps could make the badge drift.
    shake_.Kill();
    rect->SetAnchoredPosition(tipHome_);
    const Ref<RectTransform> ref(rect);
    const Vec2 home = tipHome_;
    // The strength is on x alone and the randomness is 0, so the badge moves sideways only. The
    // callbacks hold a reference instead of a pointer and skip the write once the badge is gone.
    shake_ = Tween::Shake(
                 tip->engine(),
                 [ref, home] {
                     const RectTransform* r = ref.get();
                     return Vec3(r ? r->anchoredPosition() : home, 0);
                 },
                 [ref](const Vec3& p) {
                     if (RectTransform* r = ref.get()) {
                         r->SetAnchoredPosition(Vec2(p));
                     }
                 },
                 ShakeSettings{
                     .duration = 0.35, .strength = Vec3(22, 0, 0), .vibrato = 16, .randomness = 0})
                 .SetTarget(ObjectRef(tip));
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
    // Upgrade is handed the observable balance itself, not a copy of its number. Refresh must
    // follow it to pick up the new level, price and balance.
    g->Upgrade(data->Coin);
    Refresh();
}

}  // namespace rg::game::UI
