// The threat and health read-out on the battle display's real template.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/ai/AIRushMan.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/VehicleBase.h"
#include "game/ui/PlayUI.h"
#include "game/ui/ThreatHud.h"
#include "game/ui/WindowFixture.h"

namespace rg::game::test {
namespace {

using UI::WinName;

// Stands for whoever attacks: ReportAttack() is given a component, and only the position of its
// object matters to these tests.
class Attacker : public Component {};

// Sets up the battle display with a player and a camera at the origin, then places threats around
// them. Threats reach the read-out in two ways: AttackerAt() makes one that is known only once a
// test reports its attack, while Enemy() registers a unit with BattleAIController, so it can be
// marked without attacking.
class ThreatHudTest : public WindowTest {
  protected:
    // The rig and the tagged camera are made before the window opens, and one frame runs before
    // the read-out is handed to the test.
    UI::ThreatHud& Open() {
        player_ = &MakeRig();
        GameObject& eye = engine().CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        auto& hud = windows().Open(WinName::PlayUI);
        Frames(1);
        auto* threat = hud.gameObject().GetComponentInChildren<UI::ThreatHud>();
        EXPECT_NE(threat, nullptr);
        return *threat;
    }
    Attacker& AttackerAt(Vec3 position) {
        GameObject& o = engine().CreateObject("Attacker");
        o.transform().SetPosition(position);
        return o.AddComponent<Attacker>();
    }
    // The camp is set before the unit is registered, so the controller never sees it with another
    // one.
    template <typename T>
    T& Enemy(Vec3 position, AICamp camp = AICamp::Enemy) {
        GameObject& o = engine().CreateObject("Unit");
        o.transform().SetPosition(position);
        T& unit = o.AddComponent<T>();
        unit.aiCamp = camp;
        BattleAIController::Instance().AddAI(unit);
        return unit;
    }
    // ResetSingletons() does not cover BattleAIController, so its units are cleared here, before
    // the base class destroys the engine that owns them.
    void TearDown() override {
        BattleAIController::Instance().ClearAI();
        WindowTest::TearDown();
    }
    Player* player_ = nullptr;
};

TEST_F(ThreatHudTest, TheHitMarkerPointsTowardsTheAttacker) {
    struct Case {
        const char* where;
        Vec3 position;  // the view looks along +z from the origin
        Vec2 direction;
    };
    // No position is exactly on its axis: {-12, 0, 2} gives a unit direction of about (-0.99,
    // 0.16), whose dot product with (-1, 0) is 0.99. The limit of 0.95 allows about 18 degrees.
    const Case cases[] = {
        {"left", {-12, 0, 2}, {-1, 0}},
        {"right", {12, 0, 2}, {1, 0}},
        {"ahead", {0, 0, 20}, {0, 1}},
        {"behind", {1, 0, -15}, {0, -1}},
    };
    UI::ThreatHud& hud = Open();
    EXPECT_EQ(hud.litPips(), 10);
    EXPECT_EQ(hud.hitMarkerDirection(), Vec2(0));
    // One pip stands for one point of health, so the count falls by one with each case.
    int hp = Player::MaxHp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Attacker& attacker = AttackerAt(c.position);
        // The report tells who attacked and the loss of health that a hit landed; the marker needs
        // both, and both come before the same frame.
        UI::ThreatHud::ReportAttack(attacker);
        player_->ChangeHp(-1);
        Frames(1);
        EXPECT_EQ(hud.litPips(), --hp);
        const Vec2 d = hud.hitMarkerDirection();
        EXPECT_GT(glm::dot(d, c.direction), 0.95f) << d.x << ", " << d.y;
        RectTransform& marker = *hud.hitMarker.get();
        EXPECT_TRUE(marker.gameObject().activeInHierarchy());
        // The marker must also sit on the attacker's side of its anchor, not just report the right
        // direction.
        EXPECT_GT(glm::dot(glm::normalize(marker.anchoredPosition()), c.direction), 0.95f);
        // The arrow (pointing right unturned) is turned to point the same way.
        const Vec3 arrow = marker.transform().localRotation() * Vec3(1, 0, 0);
        EXPECT_GT(glm::dot(Vec2(arrow), c.direction), 0.95f);
        engine().Destroy(attacker.gameObject());
        // The extra 0.1 is six frames past the marker's time. It must be hidden again before the
        // next case, or that one could pass on an old marker.
        Seconds(UI::ThreatHud::kHitMarkerSeconds + 0.1);
        EXPECT_FALSE(marker.gameObject().activeInHierarchy());
    }
}

TEST_F(ThreatHudTest, AHitShakesTheHealthAndOutOfSightAttackersAreMarked) {
    UI::ThreatHud& hud = Open();
    RectTransform& health = *hud.healthContent.get();
    const Vec2 home = health.anchoredPosition();
    player_->ChangeHp(-3);
    Frames(2);
    EXPECT_NE(health.anchoredPosition(), home);
    Seconds(0.5);
    // An exact comparison: the shake has to put the content back where it was, or repeated hits
    // would make it drift.
    EXPECT_EQ(health.anchoredPosition(), home);

    UI::ThreatHud::ReportAttack(AttackerAt({0, 0, 15}));   // in sight
    UI::ThreatHud::ReportAttack(AttackerAt({-3, 0, -8}));  // behind
    // Six times as far sideways as ahead, about 80 degrees off the line of sight.
    UI::ThreatHud::ReportAttack(AttackerAt({60, 0, 10}));  // far off to the right
    Frames(1);
    EXPECT_EQ(hud.offscreenCount(), 2);
    // The attackers still exist, so the count can only fall because their reports have grown old.
    Seconds(UI::ThreatHud::kAttackMemorySeconds + 0.1);  // they stopped attacking
    EXPECT_EQ(hud.offscreenCount(), 0);
}

TEST_F(ThreatHudTest, EveryEnemyOutOfSightIsMarkedBeforeItAttacksAndBombRunnersHaveTheirOwn) {
    UI::ThreatHud& hud = Open();
    Enemy<AIBase>({0, 0, 15});                   // in sight: no marker
    Enemy<AIBase>({-30, 0, 5});                  // far off to the left, on foot
    Enemy<AIBase>({0, 0, 15}, AICamp::Friend);   // a friend is no threat
    auto& car = Enemy<VehicleBase>({40, 0, 5});  // off to the right, two riders aboard
    for (int i = 0; i < 2; ++i) {
        // With the vehicle set, a rider is counted through the car and adds no marker of his own.
        Enemy<AIBase>({40, 1, 5}).vehicle = Ref<VehicleBase>(&car);
    }
    auto& heli = Enemy<VehicleBase>({0, 25, 2});  // flying overhead, out of the view's top
    (void)heli;
    auto& runner = Enemy<AIRushMan>({3, 0, -10});  // behind, carrying his bomb
    // The bomb is a child of the runner and boom refers to it; destroying it later stands for
    // dropping it.
    runner.boom = ObjectRef(&engine().CreateObject("Bomb", &runner.transform()));
    // Seen from the origin the two are only about 1.5 degrees apart, so their markers would nearly
    // coincide if nothing kept them apart.
    Enemy<AIBase>({-31, 0, 6});  // beside the first: its marker must not hide under his
    Frames(1);
    EXPECT_EQ(hud.bombCount(), 1);
    std::vector<Vec2> shown;
    // Both pools go into one list, as a bomb marker must keep its distance from the ordinary ones
    // too. Inactive entries are spare and skipped, and comparing each marker with those before it
    // covers every pair once.
    for (const auto* pool : {&hud.offscreenMarkers, &hud.bombMarkers}) {
        for (const Ref<RectTransform>& m : *pool) {
            if (m.get()->gameObject().activeSelf()) {
                for (const Vec2& other : shown) {
                    EXPECT_GE(glm::length(m.get()->anchoredPosition() - other),
                              UI::ThreatHud::kMarkerGap - 1.0f);
                }
                shown.push_back(m.get()->anchoredPosition());
            }
        }
    }
    EXPECT_EQ(hud.offscreenCount(), 5) << "two soldiers, the car for its riders, the helicopter "
                                          "and the runner";
    engine().Destroy(*runner.boom.get());  // he has dropped it: a soldier like the others
    Frames(2);
    EXPECT_EQ(hud.bombCount(), 0);
    // The runner was already among the five while he had the bomb, so losing it changes the bomb
    // count alone.
    EXPECT_EQ(hud.offscreenCount(), 5);
}

}  // namespace
}  // namespace rg::game::test
