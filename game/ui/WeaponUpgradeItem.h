#pragma once
// One upgrade button of the main menu: the weapon's level, and a price badge shown only while
// the balance covers the price (the button is clickable exactly then).
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/contracts/WeaponType.h"

namespace rg {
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

    /// A click on the button upgrades the weapon.
    void Regist();
    /// Show the level; show the badge with the price and make the button clickable when the
    /// balance covers the price, else hide the badge and disable the button.
    void Refresh();

  private:
    void OnClickUpgradeButton();
    /// Return the weapon's entry of the player data, or null before it is loaded.
    GunInfo* gunInfo() const;
};

}  // namespace rg::game::UI
