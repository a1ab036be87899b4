#pragma once
// A headless player rig on a fresh engine: the real templates of the content folder, physics,
// input, a main camera, the crosshair container, the shared frame event and the weapon data the
// guns are built from. Tests stand in only for the battle flow and the HUD, whose calls they
// count.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/contracts/IDirectorHurt.h"
#include "game/contracts/IHurtObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerFire.h"
#include "game/player/PlayerViewMove.h"
#include "game/player/PlayerWeapon.h"
#include "game/weapons/RigLinks.h"
#include "support/EngineFixture.h"

namespace rg::test {

/// Raises the shared frame event every frame, as the game host does.
class FrameHub : public Component {
  public:
    Multicast<>* event = nullptr;

  protected:
    void OnFrame() override {
        if (event) {
            (*event)();
        }
    }
};

/// A damageable target that records what it took; `directed` also takes the directional call.
class TestTarget : public Component, public game::IHurtObject, public game::IDirectorHurt {
  public:
    float taken = 0;
    int hits = 0;
    int directedHits = 0;
    bool dead = false;
    float killAt = 1e9f;  // dies once `taken` reaches this

    void Hurt(float value, RaycastHit /*hit*/) override { Take(value); }
    void Hurt(float value, RaycastHit /*hit*/, Vec3 /*dir*/) override {
        ++directedHits;
        Take(value);
    }
    bool isDie() const override { return dead; }
    void SetIsDie(bool d) override { dead = d; }
    Transform& view() override { return transform(); }

  private:
    void Take(float value) {
        ++hits;
        taken += value;
        if (taken >= killAt) {
            dead = true;
        }
    }
};

class RigTest : public EngineTest {
  protected:
    static constexpr float kRifleDamage = 7;

    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<Resources>());
        input_ = &engine().AddSystem(std::make_unique<Input>());
        PhysicsWorld::Of(engine());
        links_ = &game::RigLinks::Ensure(engine());
        links_->gameUpdate = &gameUpdate_;
        links_->rig = []() -> game::IGunRig* { return game::Player::Instance(); };
        links_->gunSource = [this](game::WeaponType t) { return Source(t); };
        links_->atStartedEndNode = [this] { return atStartedEndNode_; };
        links_->setTimeScale = [this](float s) {
            timeScales_.push_back(s);
            engine().SetTimeScale(s);
        };
        links_->endLevel = [this] {
            ++levelEnds_;
            engine().SetTimeScale(1);
        };
        links_->onLose = [this] { ++losses_; };
        links_->onHurt = [this] { ++hurtFlashes_; };
        engine().CreateObject("GamePlay").AddComponent<FrameHub>().event = &gameUpdate_;
        engine().CreateObject("AimContent");

        rifle_.gunItemData.bulletCount = -1;
        rifle_.gunItemData.bulletTemplate.path = "Bullet/Bullet_BuQiang";
        rifle_.gunItemData.damage = kRifleDamage;
        rifle_.gunItemData.aimBase = Json{{"type", "BuQiangAim"}};
        rifle_.bulletPower = [this] { return rifleDamage_; };
        rifle_.bulletCount = [] { return -1; };
        rifle_.onUpgradeGun = &rifleUpgrade_;
    }

    /// Return the player data's entry for a weapon; only the rifle has one unless a test adds.
    game::GunSource Source(game::WeaponType type) {
        if (type == game::WeaponType::BuQiang) {
            return rifle_;
        }
        if (auto it = extraSources_.find(type); it != extraSources_.end()) {
            return it->second;
        }
        return {};
    }

    /// Create the rig from "Player/Player", looking along +z from the origin.
    game::Player& MakeRig() {
        auto& resources = *engine().GetSystem<Resources>();
        Instantiate(*resources.LoadTemplate("Player/Player"));
        game::Player* player = game::Player::Instance();
        EXPECT_NE(player, nullptr);
        if (!Camera::Main()) {
            Transform* shake = player->transform().Find("Shake");
            GameObject& cam = engine().CreateObject("Main Camera", shake);
            cam.SetTag("MainCamera");
            cam.AddComponent<Camera>();
        }
        player->playerViewMove->SetStartRotation();
        return *player;
    }
    game::PlayerFire& fire() { return *game::Player::Instance()->playerFire.get(); }
    game::PlayerWeapon& weapon() { return *game::Player::Instance()->playerWeapon.get(); }
    Camera& camera() { return *Camera::Main(); }

    /// A box on `layer` at `position` carrying a TestTarget (unless `contract` is false).
    TestTarget* MakeTarget(Vec3 position, int layer, bool contract = true,
                           Vec3 size = Vec3(1, 1, 1)) {
        GameObject& o = engine().CreateObject("Target");
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        return contract ? &o.AddComponent<TestTarget>() : nullptr;
    }

    void Press() { input_->Queue({InputEvent::Kind::PointerDown, 0, pointer_}); }
    void Release() { input_->Queue({InputEvent::Kind::PointerUp, 0, pointer_}); }
    void DragBy(Vec2 delta) {
        pointer_ += delta;
        input_->Queue({InputEvent::Kind::PointerMove, 0, pointer_});
    }
    /// Run frames until `seconds` of real time have passed on the fixed clock.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    Input* input_ = nullptr;
    game::RigLinks* links_ = nullptr;
    Multicast<> gameUpdate_;
    Multicast<> rifleUpgrade_;
    game::GunSource rifle_;
    float rifleDamage_ = kRifleDamage;
    std::map<game::WeaponType, game::GunSource> extraSources_;
    bool atStartedEndNode_ = false;
    std::vector<float> timeScales_;
    int levelEnds_ = 0;
    int losses_ = 0;
    int hurtFlashes_ = 0;
    Vec2 pointer_{270, 300};
};

}  // namespace rg::test
