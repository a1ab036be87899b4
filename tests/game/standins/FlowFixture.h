#pragma once
// A small world for the game-flow tests: the start scene's components, level records written to
// a scratch content folder, level scenes built in code, and plain stand-ins for the rig, the
// windows, the AI registry and the world services, each noting what was asked of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattlePlayController.h"
#include "game/battle/BattleValueController.h"
#include "game/battle/GamePlay.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/core/Config.h"
#include "game/data/PlayerDataManager.h"
#include "game/level/LevelController.h"
#include "game/scene/SceneStyleController.h"
#include "support/EngineFixture.h"

namespace rg::game::test {

/// Everything the stand-ins were asked, in order.
using Journal = std::vector<std::string>;

// Reset and HideGun go to the journal because their place among other calls can matter; the
// remaining setters keep just the last value or a count. The dead flag works the other way round:
// a test sets it to make the rig report a death.
class RigStandIn : public Battle::IPlayerRig {
  public:
    explicit RigStandIn(Journal& j) : journal_(j) {}
    // Creates the rig once and hands back the same transform afterwards, so a different holder
    // passed later has no effect while the rig exists. The counter shows whether a second one was
    // ever made.
    Transform& EnsureCreated(Transform& holder) override {
        if (!rig_) {
            rig_ = &Engine::Current().CreateObject("PlayerRig", &holder);
            ++created;
        }
        return rig_->transform();
    }
    Transform* root() override { return rig_ ? &rig_->transform() : nullptr; }
    bool isDie() const override { return dead; }
    void ResetHp() override { ++hpResets; }
    void Reset() override {
        ++resets;
        journal_.push_back("rig reset");
    }
    void SetLimitMove(bool limit) override { limitMove = limit; }
    void SetLimitFire(bool limit) override { limitFire = limit; }
    void SetChangeNodeLimit(bool on) override { changeNodeLimit = on; }
    void SetFireLastBullet(bool allow) override { fireLastBullet = allow; }
    void TakeRifle() override { ++riflesTaken; }
    void SetStartRotation() override { ++startRotations; }
    void HideGun() override { journal_.push_back("gun hidden"); }

    bool dead = false;
    // fireLastBullet starts true, unlike the other flags, so a test can notice when it is switched
    // off.
    bool limitMove = false, limitFire = false, changeNodeLimit = false, fireLastBullet = true;
    int created = 0, hpResets = 0, resets = 0, riflesTaken = 0, startRotations = 0;

  private:
    Journal& journal_;
    ObjectRef rig_;
};

class WindowsStandIn : public Battle::IWindows {
  public:
    explicit WindowsStandIn(Journal& j) : journal_(j) {}
    void Open(UI::WinName name) override {
        // Indexed by the enum's value, so the entries must follow the order of UI::WinName, and a
        // window added there needs its name here too.
        static const char* names[] = {"MainUI", "PlayUI", "WinUI", "LoseUI"};
        opened.push_back(name);
        journal_.push_back(std::string("open ") + names[static_cast<int>(name)]);
    }
    void ToLevelStart() override { journal_.push_back("HUD level start"); }
    void ToLevelEnd() override { journal_.push_back("HUD level end"); }
    // Counts how often a window was opened over the whole test, not whether it is open now;
    // nothing is taken out of the list.
    int Count(UI::WinName name) const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), name));
    }

    std::vector<UI::WinName> opened;

  private:
    Journal& journal_;
};

class AIStandIn : public Battle::IAIRegistry {
  public:
    explicit AIStandIn(Journal& j) : journal_(j) {}
    // Forgets the friends without destroying their objects, which stay in the engine.
    // DestroyFriends is the call that removes the objects as well.
    void ClearAI() override {
        friends.clear();
        journal_.push_back("AI cleared");
    }
    void InitBattle() override { journal_.push_back("spawners start"); }
    void AIStart() override { journal_.push_back("AI start"); }
    void RemoveAllPig() override {
        journal_.push_back("pigs to coins");
        friends.clear();
    }
    void DestroyFriends() override {
        // An object may have gone since it was listed, for example with its parent, so each
        // reference is resolved first and empty ones are skipped.
        for (ObjectRef& f : friends) {
            if (GameObject* o = f.get())
                Engine::Current().Destroy(*o);
        }
        friends.clear();
    }
    // The pig goes under the battle's aiContent object when that is alive, and otherwise has no
    // parent. Both cases add it to friends, so LiveFriends reports it.
    void CreatePig() override {
        Transform* parent = nullptr;
        if (GameObject* c = Battle::BattleController::Instance().aiContent.get()) {
            parent = &c->transform();
        }
        friends.push_back(&Engine::Current().CreateObject("AIPig", parent));
    }
    // Returns bare pointers to friends that still exist, in the order they were created. Use them
    // at once: they do not follow an object that is destroyed later.
    std::vector<Transform*> LiveFriends() override {
        std::vector<Transform*> out;
        for (ObjectRef& f : friends) {
            if (GameObject* o = f.get())
                out.push_back(&o->transform());
        }
        return out;
    }
    void SwitchFriendsToWin() override { journal_.push_back("friends win"); }

    std::vector<ObjectRef> friends;

  private:
    Journal& journal_;
};

class WorldStandIn : public Battle::IWorld {
  public:
    explicit WorldStandIn(Journal& j) : journal_(j) {}
    // Makes an empty object named after the path instead of loading anything, so tests can find it
    // by that name and read "made " plus the path in the journal.
    GameObject& Instantiate(const std::string& path, Transform* parent) override {
        journal_.push_back("made " + path);
        return Engine::Current().CreateObject(path, parent);
    }
    std::optional<Vec3> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                uint32_t mask) override {
        // A flat floor at groundY, on the ground layer only, seen straight down.
        if (!groundY || mask != Config::GroundMask || direction != Vec3(0, -1, 0)) {
            return std::nullopt;
        }
        // With the floor at 0 and an origin at height 1.6, the drop is 1.6: a reach of 5 hits at
        // height 0, a reach of 1 misses. A negative drop means the origin is already below the
        // floor, which also misses.
        const float drop = origin.y - *groundY;
        if (drop < 0 || drop > maxDistance)
            return std::nullopt;
        return Vec3(origin.x, *groundY, origin.z);
    }
    GameObject& CloneMainCamera() override {
        journal_.push_back("camera cloned");
        GameObject& clone = Engine::Current().CreateObject("CameraClone");
        // The clone stands 1.6 above the rig's root and takes its rotation. Before a rig exists it
        // keeps the transform of a new object.
        if (Transform* rig = Battle::BattleController::Instance().rig().root()) {
            clone.transform().SetPositionAndRotation(rig->position() + Vec3(0, 1.6f, 0),
                                                     rig->rotation());
        }
        return clone;
    }
    void EnableAnimator(GameObject& object) override {
        journal_.push_back("animator on " + object.name());
    }

    // Empty by default, so every ray misses until a test sets a floor height.
    std::optional<float> groundY;

  private:
    Journal& journal_;
};

// Keeps the last colour given for each target; materials that were never coloured have no entry in
// the map.
class StyleStandIn : public IStyleTarget {
  public:
    void SetMaterialColor(const std::string& m, const Color& c) override { materials[m] = c; }
    void SetFogColor(const Color& c) override { fog = c; }
    void SetRigCameraBackground(const Color& c) override { camera = c; }
    std::map<std::string, Color> materials;
    Color fog, camera;
};

/// One node marker of a test scene.
struct NodeSpec {
    int index;
    bool isPath = false;
    bool isEnd = false;
    Vec3 position{0};
    float yaw = 0;  ///< degrees
};

class FlowTest : public rg::test::EngineTest {
  protected:
    // Runs before and after each test, since these instances outlive a fixture and would otherwise
    // carry levels, player data or links into the next test.
    static void ResetSingletons() {
        Battle::BattleController::ResetInstance();
        Battle::BattlePlayController::ResetInstance();
        Battle::BattleValueController::ResetInstance();
        LevelController::ResetInstance();
        PlayerDataManager::ResetInstance();
    }

    void SetUp() override {
        ResetSingletons();
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test name give each test a folder of its own, and emptying it first drops
        // records left by an earlier run. Level files are written by the tests, while the gun data
        // is copied from the real content.
        root_ = std::filesystem::path(::testing::TempDir()) / "flow" /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "LevelData");
        std::filesystem::copy_file(DefaultContentRoot() / "GunData.json", root_ / "GunData.json");
        PlayerDataManager::Instance().SetStore(store);
        PlayerDataManager::Instance().SetContentRoot(root_);
        LevelController::Instance().SetContentRoot(root_);
        // The level callback looks up the controller when it is called, so it holds no pointer to
        // one particular instance.
        Battle::BattleController::Instance().links = {
            rig, windows, ai, world, [](int id) { LevelController::Instance().EnterLevel(id); }};
        // The loader captures this fixture, so scenes may be loaded only while the fixture is
        // alive.
        engine().scenes().SetLoader([this](Scene& scene) { BuildScene(scene); });
    }
    void TearDown() override {
        // The engine goes down first, so the controllers and their links still exist while its
        // objects are being torn down.
        EngineTest::TearDown();
        ResetSingletons();
    }

    /// Write the record of level `id` naming scene `sceneName`.
    void WriteLevel(int id, const std::string& sceneName) {
        // The stream is a temporary that closes at the end of the statement, so the record can be
        // read straight away. The scene name is written unescaped and must not contain quotes or
        // backslashes.
        std::ofstream(root_ / "LevelData" / (std::to_string(id) + ".json"))
            << "{\"id\": " << id << ", \"sceneName\": \"" << sceneName << "\"}";
    }
    /// Write raw text as the record of level `id`.
    void WriteLevelText(int id, const std::string& text) {
        std::ofstream(root_ / "LevelData" / (std::to_string(id) + ".json")) << text;
    }
    /// Give the scene `name` these node markers (and an "EndBox").
    void DefineScene(const std::string& name, std::vector<NodeSpec> nodes) {
        // A second definition under the same name replaces the first. Define a scene before its
        // level is entered, because BuildScene throws on a name it does not know.
        scenes_[name] = std::move(nodes);
    }
    /// Build the start scene's host objects; start-up runs at the first frame.
    void MakeStartScene() {
        GameObject& host = engine().CreateObject("GamePlay");
        host.AddComponent<GamePlay>();
        Config& config = host.AddComponent<Config>();
        // Straight lines from 0 to 1, so the eased values are easy to predict.
        const Curve linear = Curve::FromJson(Json::parse("[[0, 0, 1, 1], [1, 1, 1, 1]]"));
        // The slow motion dips to its deepest at mid-time and is back to full speed at the end.
        config.timeScaleCurve =
            Curve::FromJson(Json::parse("[[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]"));
        config.playerLoseCurve = linear;
        host.AddComponent<SceneStyleController>().SetTarget(style);
    }
    /// Make the start scene and run frames until the level's menu is open.
    void StartGame() {
        MakeStartScene();
        // Start-up may be spread over several frames, so this waits for the window rather than for
        // a fixed count, and gives up after 10.
        for (int i = 0; i < 10 && windows->Count(UI::WinName::MainUI) == 0; ++i)
            Frames(1);
        // A failed ASSERT leaves only this helper, not the calling test, which then carries on
        // with no level open.
        ASSERT_EQ(windows->Count(UI::WinName::MainUI), 1) << "the level did not open";
    }
    /// Run frames for `seconds` of real time.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    Battle::BattleController& battle() { return Battle::BattleController::Instance(); }
    /// Return the index of the current node marker.
    int CurrentIndex() { return battle().currentNode ? battle().currentNode->index : -1; }

    Journal journal;
    std::shared_ptr<MemorySaveStore> store = std::make_shared<MemorySaveStore>();
    std::shared_ptr<RigStandIn> rig = std::make_shared<RigStandIn>(journal);
    std::shared_ptr<WindowsStandIn> windows = std::make_shared<WindowsStandIn>(journal);
    std::shared_ptr<AIStandIn> ai = std::make_shared<AIStandIn>(journal);
    std::shared_ptr<WorldStandIn> world = std::make_shared<WorldStandIn>(journal);
    std::shared_ptr<StyleStandIn> style = std::make_shared<StyleStandIn>();

  private:
    void BuildScene(Scene& scene) {
        auto it = scenes_.find(scene.name());
        if (it == scenes_.end()) {
            // Throwing makes a misspelt scene name show up as an error instead of an empty level.
            throw std::runtime_error("no test scene " + scene.name());
        }
        for (const NodeSpec& n : it->second) {
            GameObject& o = engine().CreateObject("Node" + std::to_string(n.index));
            o.transform().SetPositionAndRotation(n.position, QuatFromEuler(Vec3(0, n.yaw, 0)));
            auto& marker = o.AddComponent<LevelNodeSpawner>();
            marker.index = n.index;
            marker.isPath = n.isPath;
            marker.isEnd = n.isEnd;
        }
        engine().CreateObject("EndBox").transform().SetPosition(Vec3(0, 0, 40));
    }

    std::filesystem::path root_;
    std::map<std::string, std::vector<NodeSpec>> scenes_;
};

}  // namespace rg::game::test
