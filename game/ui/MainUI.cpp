/*
 * Fills the main menu from the current level and the player's data. Refresh redraws title,
 * balance, upgrade buttons and node strip together, while a coin subscription made on the first
 * frame redraws just the balance and the buttons. Enabling and disabling the window fade the
 * crosshair container out and back in. The start button passes control to BattleController.
 */
#include "game/ui/MainUI.h"
#include "engine/ui/Localization.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/AlphaGroup.h"
#include "game/battle/BattleController.h"
#include "game/core/TemplateRoles.h"
#include "game/data/PlayerDataManager.h"
#include "game/scene/AudioManager.h"
#include "game/ui/LevelNodeStrip.h"
#include "game/weapons/AimBase.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(MainUI, "MainUI") {
    t.Field("startButton", &MainUI::startButton);
    t.Field("weaponUpgread", &MainUI::weaponUpgread);
    t.Field("levelText", &MainUI::levelText);
    t.Field("countText", &MainUI::countText);
    t.Field("nodeContent", &MainUI::nodeContent);
    t.Field("nodeItemTemplate", &MainUI::nodeItemTemplate, roles::kLevelNodeItem);
}

void MainUI::OnCreate() {
    GameObject* container = weaponUpgread.get();
    // On this early return the three upgrade items stay null, which RefreshCountText allows for,
    // so the rest of the menu still works.
    if (!container || container->transform().childCount() < 3) {
        log::Error("main menu: \"weaponUpgread\" needs three upgrade buttons as its children");
        return;
    }
    Transform& buttons = container->transform();
    weaponUpgradeItem1 =
        std::make_unique<WeaponUpgradeItem>(buttons.GetChild(0), WeaponType::BuQiang);
    weaponUpgradeItem2 =
        std::make_unique<WeaponUpgradeItem>(buttons.GetChild(1), WeaponType::JiaTeLin);
    weaponUpgradeItem3 = std::make_unique<WeaponUpgradeItem>(buttons.GetChild(2), WeaponType::RPG);
}

void MainUI::OnFirstFrame() {
    if (Button* start = startButton.get()) {
        start->onClick.Add(this, &MainUI::OnClickStartButton);
    }
    if (PlayerData* data = PlayerDataManager::Instance().playerData.get()) {
        // The callback holds a handle instead of `this`, so a coin change arriving after the menu
        // is gone finds null and does nothing.
        const Ref<MainUI> self(this);
        coinSubscription_ = data->Coin.Subscribe([self](const int&) {
            if (MainUI* ui = self.get()) {
                ui->RefreshCountText();
            }
        });
    }
}

void MainUI::OnDestroy() {
    coinSubscription_.Dispose();
}

namespace {

// Faded rather than deactivated: guns load their crosshairs under it by finding it.
void SetAimAlpha(GameObject& aim, float alpha) {
    auto* group = aim.GetComponent<AlphaGroup>();
    // The group is added the first time the crosshair container is faded and reused from then on.
    if (!group) {
        group = &aim.AddComponent<AlphaGroup>();
        group->blocksRaycasts = false;
    }
    group->alpha = alpha;
}

}  // namespace

void MainUI::OnEnable() {
    if (GameObject* aim = engine().Find(AimBase::kAimContent)) {
        SetAimAlpha(*aim, 0);
        // Remembered so that OnDisable brings back the same object that was hidden, without a
        // second search. If nothing was found the handle stays empty and there is nothing to
        // restore.
        hiddenAim_ = ObjectRef(aim);
    }
}

void MainUI::OnDisable() {
    if (GameObject* aim = hiddenAim_.get()) {
        SetAimAlpha(*aim, 1);
    }
    hiddenAim_ = ObjectRef();
}

void MainUI::Refresh() {
    const int id = Battle::BattleController::Instance().currentLevel.id;
    if (Text* title = levelText.get()) {
        // Level ids count from 100001, so subtracting 100000 gives the number shown: id 100012
        // reads as level 12.
        title->SetText(
            Localization::Of(engine()).Format("main.level", {std::to_string(id - 100000)}));
    }
    RefreshCountText();
    RefreshLevelNode();
}

void MainUI::RefreshCountText() {
    if (const PlayerData* data = PlayerDataManager::Instance().playerData.get()) {
        if (Text* count = countText.get()) {
            count->SetText(std::to_string(data->Coin.value()));
        }
    }
    // The upgrade buttons are refreshed along with the balance, so a coin change reaches them too.
    // Items are null when OnCreate found too few children.
    for (WeaponUpgradeItem* item :
         {weaponUpgradeItem1.get(), weaponUpgradeItem2.get(), weaponUpgradeItem3.get()}) {
        if (item) {
            item->Refresh();
        }
    }
}

void MainUI::RefreshLevelNode() {
    if (GameObject* content = nodeContent.get()) {
        RebuildLevelNodeStrip(content->transform(), nodeItemTemplate,
                              Battle::BattleController::Instance().currentLevel.nodeSpawners);
    }
}

void MainUI::OnClickStartButton() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayEffect(AduioName::NormalBtn);
    }
    Battle::BattleController::Instance().BattleStartLevel();
}

}  // namespace rg::game::UI
