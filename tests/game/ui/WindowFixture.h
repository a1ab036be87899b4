#pragma once
// A headless start scene for the window tests: a screen, input, the interface service, the real
// resources, window templates and English texts, the "UIRoot" canvas, the player data, a level
// record with node markers and a rig whose three guns are small test-only guns that count their
// hold phases.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleValueController.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerWeapon.h"
#include "game/ui/UIController.h"
#include "game/weapons/GunBase.h"
#include "support/EngineFixture.h"

namespace rg::game::test {

/// A gun of a given type with a set reload time that only counts its hold phases.
class CountingGun : public GunBase {
  public:
    CountingGun(WeaponType type, float reloadSeconds, int magazine) : type_(type) {
        SetReloadTime(reloadSeconds);
        SetBulletCount(magazine);
        currentBulletCount.Set(magazine);
    }
    WeaponType Type() const override { return type_; }
    void Init() override {}
    void Reset() override {}
    void FireSlowBullet() override {}
    void LoadView() override {}
    void OnStartHold() override { ++holdsStarted; }
    void CancelHold() override { ++holdsReleased; }

    int holdsStarted = 0;
    int holdsReleased = 0;

  private:
    WeaponType type_;
};

/// One node marker of the test level.
struct MarkerSpec {
    bool isPath = false;
    bool isEnd = false;
    bool complete = false;
};

class WindowTest : public rg::test::EngineTest {
  protected:
    static constexpr int kWidth = 540, kHeight = 960;  // pixels

    void SetUp() override {
        ResetSingletons();
        EngineTest::SetUp();
        screen_ = &engine().AddSystem(std::make_unique<Screen>(kWidth, kHeight));
        input_ = &engine().AddSystem(std::make_unique<Input>());
        engine().AddSystem(std::make_unique<UiSystem>());
        resources_ = &engine().AddSystem(std::make_unique<Resources>());
        texts_ = &engine().AddSystem(std::make_unique<Localization>(*resources_, "en"));
        GameObject& root = engine().CreateObject(UI::UIController::kRootName);
        canvas_ = &root.AddComponent<Canvas>();
        PlayerDataManager::Instance().Init();
        SetLevel(100001, {{}, {.isEnd = true}});
    }
    void TearDown() override {
        engine_.reset();
        ResetSingletons();
    }
    static void ResetSingletons() {
        UI::UIController::ResetInstance();
        Battle::BattleController::ResetInstance();
        Battle::BattleValueController::ResetInstance();
        PlayerDataManager::ResetInstance();
    }

    UI::UIController& windows() { return UI::UIController::Instance(); }
    Observable<int>& coins() { return PlayerDataManager::Instance().playerData->Coin; }

    /// Make the level `id` current with one marker per entry, in order.
    void SetLevel(int id, const std::vector<MarkerSpec>& nodes) {
        auto& level = Battle::BattleController::Instance().currentLevel;
        level.id = id;
        level.nodeSpawners.clear();
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto& marker =
                engine().CreateObject("Node" + std::to_string(i)).AddComponent<LevelNodeSpawner>();
            marker.index = static_cast<int>(i);
            marker.isPath = nodes[i].isPath;
            marker.isEnd = nodes[i].isEnd;
            marker.Complete = nodes[i].complete;
            level.nodeSpawners.emplace_back(&marker);
        }
    }

    /// Make a rig with the three counting guns and put `inHand` in hand.
    Player& MakeRig(WeaponType inHand = WeaponType::BuQiang,
                    std::map<WeaponType, float> reloadSeconds = {{WeaponType::BuQiang, 1.5f},
                                                                 {WeaponType::JiaTeLin, 3.0f},
                                                                 {WeaponType::RPG, 2.0f}}) {
        GameObject& o = engine().CreateObject("Player");
        Player& player = o.AddComponent<Player>();
        player.playerFire = Ref<PlayerFire>(&o.AddComponent<PlayerFire>());
        PlayerWeapon& weapon = o.AddComponent<PlayerWeapon>();
        player.playerWeapon = Ref<PlayerWeapon>(&weapon);
        weapon.gunDic.clear();  // the real guns need the flow's weapon links; these stand in
        for (const auto& [type, seconds] : reloadSeconds) {
            auto gun = std::make_unique<CountingGun>(type, seconds, 30);
            guns_[type] = gun.get();
            weapon.gunDic[type] = std::move(gun);
        }
        weapon.ChangeWeapon(inHand);
        return player;
    }

    /// Return the object at `path` under the window's root.
    GameObject& Child(UI::UIBase& window, const std::string& path) {
        Transform* t = window.transform().Find(path);
        EXPECT_NE(t, nullptr) << "no " << path;
        return t->gameObject();
    }
    template <typename T>
    T& At(UI::UIBase& window, const std::string& path) {
        T* c = Child(window, path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    std::string TextAt(UI::UIBase& window, const std::string& path) {
        return At<Text>(window, path).text();
    }

    /// Tap a widget: a press and a release at the centre of its rectangle, one frame each.
    void Tap(GameObject& widget) {
        const auto corners = widget.GetComponent<RectTransform>()->screenCorners();
        const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        PressAt(centre);
        ReleaseAt(centre);
    }
    void PressAt(Vec2 screen) {
        input_->Queue({InputEvent::Kind::PointerDown, 0, screen});
        Frames(1);
    }
    void ReleaseAt(Vec2 screen) {
        input_->Queue({InputEvent::Kind::PointerUp, 0, screen});
        Frames(1);
    }
    /// Run frames for `seconds` of the fixed clock.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    Screen* screen_ = nullptr;
    Input* input_ = nullptr;
    Resources* resources_ = nullptr;
    Localization* texts_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::map<WeaponType, CountingGun*> guns_;
};

}  // namespace rg::game::test
