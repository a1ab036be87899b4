#pragma once
// One weapon button of the battle HUD: the weapon's rounds left, its reload timer and the click
// that takes the weapon in hand. A plain record inside PlayUI; the widgets are set in content.
#include "engine/content/Record.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/contracts/WeaponType.h"

namespace rg::game {
class GunBase;
}  // namespace rg::game

namespace rg::game::UI {

struct WeaponSelectItem {
    /// The button that takes the weapon in hand.
    Ref<Button> select;
    /// The weapon of this button.
    WeaponType type = WeaponType::BuQiang;
    /// Rounds left in the weapon's magazine.
    Ref<Text> countText;
    /// Fill of the reload timer: the share of the reload still to run.
    Ref<Image> TimerImage;

    /// BindCount, BindReloadTimer and BindClick, in that order.
    void Bind();
    /// Show the weapon's rounds left; a weapon that starts below 0 never reloads and hides them.
    void BindCount();
    /// Fill the timer with the share of the reload still to run (none bound for a reload time of
    /// 0 or less).
    void BindReloadTimer();
    /// A click on the button takes the weapon in hand.
    void BindClick();
    /// Take this weapon in hand (nothing when the rig has no such gun).
    void OnClickWeapon();
    /// End the count and timer subscriptions.
    void Unbind();

    /// Return the rig's gun of this button's weapon, or null.
    GunBase* gun() const;

    static void Describe(RecordBuilder<WeaponSelectItem>& r);

  private:
    Subscription countSubscription_;
    Subscription reloadSubscription_;
};

}  // namespace rg::game::UI
