#pragma once
// One upgrade button of the main menu: the weapon's level and a price badge. The button is
// clickable exactly while the balance covers the price; otherwise the badge turns grey and says
// how many coins are missing, and a tap on the button shakes the badge with a buzz.
#include <string>

#include "engine/core/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/contracts/WeaponType.h"

namespace rg {
class Localization;
class Transform;
}  // namespace rg

namespace rg::game {
class GunInfo;
}  // namespace rg::game

namespace rg::game::UI {

class WeaponUpgradeItem {
  public:
    /// Find the widgets on `item` ("LevelText", "UpgradeTip", "UpgradeTip/Text"), register the
    /// click and show the weapon's state. A missing widget is logged and left out.
    WeaponUpgradeItem(Transform& item, WeaponType weaponType);
    ~WeaponUpgradeItem();
    WeaponUpgradeItem(const WeaponUpgradeItem&) = delete;
    WeaponUpgradeItem& operator=(const WeaponUpgradeItem&) = delete;

    /// The upgrade button.
    Ref<Button> button;
    /// The weapon's level ("Lv 2").
    Ref<Text> levelText;
    /// The price on the badge.
    Ref<Text> priceText;
    /// The weapon this button upgrades.
    WeaponType weaponType;
    /// The price badge.
    ObjectRef levelUpTip;
    /// Under the badge: how many coins are missing ("need 120"), shown while out of reach.
    Ref<Text> missingText;
    /// The badge's background, green while affordable and grey otherwise.
    Ref<Image> tipBack;

    /// A click on the button upgrades the weapon.
    void Regist();
    /// Show the level and the badge with the price (hidden once the weapon is at its top level);
    /// make the button clickable when the balance covers the price, else disable it and show
    /// the coins missing.
    void Refresh();
    /// Return the text saying how many coins are missing for `price` with `coins` in hand
    /// (empty when they suffice).
    static std::string MissingText(const Localization& texts, int price, int coins);

  private:
    void OnClickUpgradeButton();
    /// A press on the button: when it is out of reach, shake the badge and buzz.
    void OnPressUpgradeButton(const PointerEventData& e);
    TweenRef shake_;
    Vec2 tipHome_{0};
    /// Return the weapon's entry of the player data, or null before it is loaded.
    GunInfo* gunInfo() const;
};

}  // namespace rg::game::UI
