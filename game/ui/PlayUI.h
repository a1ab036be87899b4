#pragma once
// The battle HUD: the touch area that aims and fires, the three weapon buttons, the reload bar
// of the weapon in hand, the coin counter that counts up as coins arrive, the red hit flash,
// the node strip, the level title and the kill-streak tips. Made on the first battle start and
// reused for every later level.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/math/Curve.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/KillTipTools.h"
#include "game/ui/LevelNodeStrip.h"
#include "game/ui/UIBase.h"
#include "game/ui/WeaponSelectItem.h"

namespace rg::game::UI {

class PlayUI : public UIBase {
    RG_COMPONENT(PlayUI)
  public:
    /// Seconds the coin counter takes to count up to a higher balance (game time).
    static constexpr double kCoinCountSeconds = 0.5;
    /// Peak alpha and length in seconds of the hit flash.
    static constexpr float kHurtAlpha = 0.2f;
    static constexpr double kHurtSeconds = 0.3;

    /// Panel holding the three weapon buttons.
    ObjectRef selectContent;
    /// The full-area touch surface for aiming and firing.
    Ref<Image> controllerView;
    /// The three weapon buttons.
    WeaponSelectItem weaponA, weaponB, weaponC;
    /// Parent of the node markers.
    ObjectRef nodeContent;
    /// A node marker carrying LevelNodeItem.
    ResourcePath nodeItemTemplate{kLevelNodeItemPath};
    /// Full-screen hit flash.
    Ref<Image> hurtImage;
    /// Fill of the reload bar of the weapon in hand.
    Ref<Image> loadingImage;
    /// The reload bar, visible only while the weapon in hand reloads.
    ObjectRef loadingObj;
    /// Container of the reload bar, visible during play.
    ObjectRef loadingContentObj;
    /// Level title.
    Ref<Text> levelTitleText;
    /// Coin count; also where coins collected during play fly to.
    Ref<Text> countText;
    /// Kill-streak tips.
    KillTipTools killTipTools;
    /// The running coin count-up.
    TweenRef tween;
    /// The coin value the counter last showed or is counting towards.
    int pre = 0;
    /// Ease of the hit flash (shapes its alpha over time).
    Curve hurtCurve;
    /// The running hit flash.
    TweenRef tweener;
    /// Subscription to the reload time of the weapon in hand.
    Subscription dispose;

    /// Weapon buttons, node strip, title and coin count brought up to date.
    void Refresh() override;
    /// Flash red: the player was hit.
    void OnHurt();
    /// Show the weapon buttons and the reload bar: the fight starts.
    void ToLevelStart();
    /// Hide them: the end node is reached.
    void ToLevelEnd();

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

  private:
    void OnChangeWeapon();
    void OnNewNodeStart();
    void OnCoinChanged(int value);
    void RefreshLevelNode();
    void SetPlayControlsShown(bool shown);

    Subscription coinSubscription_;
};

}  // namespace rg::game::UI
