// What the fight sounds like: every shot, hit, blast, death and hurt plays its sound through the
// real guns, bullets and units, and a whole Gatling magazine stays within its voice limit.
#include <gtest/gtest.h>

#include "engine/platform/Audio.h"
#include "game/core/Layers.h"
#include "game/scene/GameSounds.h"
#include "game/weapons/HeavyGunFixture.h"
#include "game/weapons/JiaTeLin.h"

namespace rg::test {
namespace {

using game::WeaponType;

class WeaponSoundsTest : public HeavyGunTest {
  protected:
    void SetUp() override {
        HeavyGunTest::SetUp();
        // A silent audio system still counts plays and voices, which is all these tests read.
        AudioSettings silent;
        silent.silent = true;
        audio_ = &engine().AddSystem(std::make_unique<Audio>(silent));
        game::AddGameSounds(*audio_);
    }
    uint64_t Plays(const std::string& clip) const {
        const auto& plays = audio_->playsByClip();
        const auto it = plays.find(clip);
        // A clip that has not been played yet has no entry and counts as 0.
        return it == plays.end() ? 0 : it->second;
    }
    game::GunBase& InHand(WeaponType type) {
        weapon().ChangeWeapon(type);
        Frames(1);
        if (auto* gatling = dynamic_cast<game::JiaTeLin*>(fire().currentGun)) {
            gatling->rotateSpeed = 300;  // spun up: every attempt fires
            gatling->aim->offsets.clear();
        }
        return *fire().currentGun;
    }
    Audio* audio_ = nullptr;
};

TEST_F(WeaponSoundsTest, EachWeaponsShotAndWhatItHitsPlayTheirSounds) {
    struct Case {
        WeaponType weapon;
        const char* shot;
        int layer;  // of what stands in the line of fire
        const char* impact;
    };
    // The impact sound follows the layer that was struck, not the gun: the Gatling gives hit_metal
    // on AIGoods and hit_wall on Ground.
    const Case cases[] = {
        {WeaponType::BuQiang, "rifle_shot", game::Layer::Hitbox, "hit_body"},
        {WeaponType::JiaTeLin, "gatling_shot", game::Layer::AIGoods, "hit_metal"},
        {WeaponType::JiaTeLin, "gatling_shot", game::Layer::Ground, "hit_wall"},
        {WeaponType::RPG, "rocket_launch", game::Layer::Ground, "explosion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impact);
        TestTarget* target = MakeTarget(Vec3(0, 0, 20), c.layer, true, Vec3(6, 6, 1));
        // Two rows share gatling_shot, so each compares with the counts taken before its own shot.
        const uint64_t shots = Plays(c.shot), impacts = Plays(c.impact);
        game::GunBase& gun = InHand(c.weapon);
        gun.Fire(gun.FirePoint());
        Seconds(0.6);
        EXPECT_EQ(Plays(c.shot), shots + 1);
        EXPECT_EQ(Plays(c.impact), impacts + 1);
        // Gone before the next row puts its own target on the same spot.
        engine().DestroyImmediate(target->gameObject());
    }
}

TEST_F(WeaponSoundsTest, AKilledUnitDiesAudiblyAndAHurtPlayerIsHeard) {
    MakeUnit(Vec3(0, 0, 8), 1);
    game::GunBase& rocket = InHand(WeaponType::RPG);
    // Gives the rocket a surface to strike right where the unit stands, so the blast reaches it.
    MakeTarget(Vec3(0, 0, 8), game::Layer::Ground, false, Vec3(6, 6, 1));
    rocket.Fire(rocket.FirePoint());
    Seconds(0.5);
    EXPECT_EQ(Plays("death"), 1u);
    game::Player::Instance()->ChangeHp(-1);
    // No frame has run since the change, so ChangeHp must play the sound itself.
    EXPECT_EQ(Plays("hurt"), 1u);
    game::Player::Instance()->ChangeHp(+1);  // a gain is silent
    EXPECT_EQ(Plays("hurt"), 1u);
}

TEST_F(WeaponSoundsTest, AWholeGatlingMagazineStaysWithinItsVoicesAndReloadsAudibly) {
    game::GunBase& gatling = InHand(WeaponType::JiaTeLin);
    const int cap = audio_->FindClip("gatling_shot")->maxVoices;
    int most = 0;
    for (int i = 0; i < kGatlingMagazine; ++i) {
        gatling.Fire(gatling.FirePoint());
        // Sampled right after the shot, before the frame can retire voices that have ended.
        most = std::max(most, audio_->voiceCount("gatling_shot"));
        Frames(1);
    }
    EXPECT_EQ(Plays("gatling_shot"), static_cast<uint64_t>(kGatlingMagazine));
    // Equality also proves that the limit was reached, not merely kept.
    EXPECT_EQ(most, cap);
    // The last shot starts the reload by itself; its end is due only after kGatlingReload, plus
    // 0.1 s of margin.
    EXPECT_EQ(Plays("reload_start"), 1u);
    Seconds(kGatlingReload + 0.1);
    EXPECT_EQ(Plays("reload_end"), 1u);
}

}  // namespace
}  // namespace rg::test
