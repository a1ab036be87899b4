#pragma once
// The main menu, shown over a freshly loaded level before its fight: the level number, the coin
// balance, the node strip, three weapon upgrade buttons and the start button.
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelNodeStrip.h"
#include "game/ui/UIBase.h"
#include "game/ui/WeaponUpgradeItem.h"

namespace rg::game::UI {

class MainUI : public UIBase {
    RG_COMPONENT(MainUI)
  public:
    /// Starts the battle.
    Ref<Button> startButton;
    /// Container whose first three children are the upgrade buttons (rifle, Gatling, rocket).
    ObjectRef weaponUpgread;
    /// Level title.
    Ref<Text> levelText;
    /// Coin balance.
    Ref<Text> countText;
    /// The three upgrade buttons, made when the window is created.
    std::unique_ptr<WeaponUpgradeItem> weaponUpgradeItem1, weaponUpgradeItem2, weaponUpgradeItem3;
    /// Parent of the node markers.
    ObjectRef nodeContent;
    /// A node marker carrying LevelNodeItem.
    ResourcePath nodeItemTemplate{kLevelNodeItemPath};

    /// Title, balance, node strip and upgrade buttons brought up to date.
    void Refresh() override;
    /// Show the balance and refresh the three upgrade buttons.
    void RefreshCountText();

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
    /// The crosshair stays hidden while the menu is on screen.
    void OnEnable() override;
    void OnDisable() override;

  private:
    ObjectRef hiddenAim_;
    void RefreshLevelNode();
    void OnClickStartButton();

    Subscription coinSubscription_;
};

}  // namespace rg::game::UI
