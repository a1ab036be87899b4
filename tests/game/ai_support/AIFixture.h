#pragma once
// A fresh engine with a resource service over a temporary content root, a clean unit registry,
// and a test stand-in for the battle around the units: it records wins, kills, coins, sounds and
// the player's hit points so tests can read what the units did to the rest of the game.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bt/BehaviorTree.h"
#include "engine/bt/BehaviorTreeAsset.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ai/AIBase.h"
#include "game/ai/AIMoveBase.h"
#include "game/ai/BattleAIController.h"
#include "game/ai/Limit.h"
#include "game/contracts/IAIBattle.h"
#include "game/effects/CameraShake.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/weapons/GunBase.h"
#include "game/world/ExplosionGoods.h"
#include "support/EngineFixture.h"

namespace rg::test {

/// The battle as the units see it, with every effect recorded.
class TestBattle : public game::IAIBattle {
  public:
    int node = 0;
    int levelId = 100001;
    Transform* nodeTransform = nullptr;
    Transform* ai = nullptr;
    Transform* level = nullptr;
    std::vector<game::AISpawnOrder> orders;
    Component* host = nullptr;
    Ref<game::Limit> defended;
    bool playerDead = false;
    float gunDieForce = 30;
    std::optional<Vec3> player = Vec3(0);
    game::CoinWindows windows;

    int wins = 0;
    int playerHpChange = 0;
    int coins = 0;
    int goldSounds = 0;
    std::vector<game::HurtType> kills;
    std::vector<const Component*> attackers;  ///< units that struck the defended target
    std::vector<game::HitKind> hits;          ///< the crosshair marks asked for, in order

    int nodeIndex() const override { return node; }
    Transform* currentNode() const override { return nodeTransform; }
    Transform* aiContent() const override { return ai; }
    Transform* levelContent() const override { return level; }
    int GetCurrentLevelHp(int pre) const override {
        const float factor = static_cast<float>(levelId - 100000) * 0.1f + 1.0f;
        return static_cast<int>(factor * static_cast<float>(pre));
    }
    std::vector<game::AISpawnOrder> spawners() const override { return orders; }
    Component& routineHost() override { return *host; }
    void Win() override { ++wins; }
    game::Limit* limit() const override { return defended.get(); }
    void SetOffCarriedExplosive(GameObject& unit) override {
        if (auto* explosive = unit.GetComponentInChildren<game::ExplosionGoods>()) {
            explosive->Explore();
        }
    }
    bool playerIsDie() const override { return playerDead; }
    std::optional<float> currentGunDieForce() const override { return gunDieForce; }
    void ChangePlayerHp(int delta) override { playerHpChange += delta; }
    std::optional<Vec3> playerPosition() const override { return player; }
    // The rig's camera and gun, as in the game, for tests that build a real rig.
    void ShakeCamera(float strength) override {
        game::Player* rig = game::Player::Instance();
        if (game::CameraShake* shake = rig ? rig->cameraShake.get() : nullptr) {
            shake->Shake(strength);
        }
    }
    void GunHitFeedback() override {
        game::Player* rig = game::Player::Instance();
        game::PlayerFire* fire = rig ? rig->playerFire.get() : nullptr;
        if (game::GunBase* gun = fire ? fire->currentGun : nullptr) {
            gun->OnHit();
        }
    }
    void AddKillCount(game::HurtType hurtType) override { kills.push_back(hurtType); }
    game::CoinWindows coinWindows() const override { return windows; }
    void ReportAttack(const Component& attacker) override { attackers.push_back(&attacker); }
    void ReportHit(game::HitKind kind) override { hits.push_back(kind); }
    Vec2 WorldToHudPoint(const Vec3& world) const override { return {world.x, world.y}; }
    void AddCoins(int added) override { coins += added; }
    void PlayGoldSound() override { ++goldSounds; }
};

/// An empty component that hosts routines.
class RoutineHost : public Component {};

class AITest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::BattleAIController::ResetInstance();
        std::string name = std::string("rg-ai-") + std::to_string(getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        resources_ = &engine().AddSystem(std::make_unique<Resources>(root_));
        battle_ = std::make_shared<TestBattle>();
        battle_->host = &engine().CreateObject("GamePlay").AddComponent<RoutineHost>();
        battle_->ai = &engine().CreateObject("AIContent").transform();
        battle_->level = &engine().CreateObject("LevelContent").transform();
        game::BattleAIController::Instance().links = battle_;
    }
    void TearDown() override {
        EngineTest::TearDown();
        game::BattleAIController::ResetInstance();
        std::filesystem::remove_all(root_);
    }

    /// Write <content root>/<path> (path with extension).
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    game::BattleAIController& registry() { return game::BattleAIController::Instance(); }
    TestBattle& battle() { return *battle_; }
    Resources& resources() { return *resources_; }

    /// Make a unit of component type T with a mover of type M at `at`, registered unless
    /// `registered` is false. Its first frame has not run yet.
    template <typename T, typename M = game::AIMoveBase>
    T& Unit(game::AICamp camp, Vec3 at = Vec3(0), bool registered = true) {
        GameObject& o = engine().CreateObject("unit", battle_->ai);
        o.transform().SetPosition(at);
        o.AddComponent<M>();
        T& unit = o.AddComponent<T>();
        unit.aiCamp = camp;
        if (registered) {
            registry().AddAI(unit);
        }
        return unit;
    }

    /// Give `unit` a tree component running `treeJson` (kept off until enabled).
    BehaviorTree& GiveTree(Component& unit, const std::string& file, const std::string& treeJson) {
        Write(file + ".json", treeJson);
        auto& tree = unit.gameObject().AddComponent<BehaviorTree>();
        tree.SetStartWhenEnabled(false);
        tree.DisableTree();
        tree.SetTree(resources().Load<BehaviorTreeAsset>(file));
        return tree;
    }

    /// Make the defended target at `at` (on the "Limit" layer, no collider).
    game::Limit& Defended(Vec3 at = Vec3(0)) {
        GameObject& o = engine().CreateObject("Limit");
        o.SetLayer(19);
        o.transform().SetPosition(at);
        auto& limit = o.AddComponent<game::Limit>();
        battle_->defended = Ref<game::Limit>(&limit);
        return limit;
    }

    std::filesystem::path root_;
    Resources* resources_ = nullptr;
    std::shared_ptr<TestBattle> battle_;
};

}  // namespace rg::test
