/*
 * Drives a PlayerFire component through presses, releases and gate changes and checks which hold
 * phases reach the gun. SetUp gives each test a new component whose currentGun is a recording gun.
 * That gun appends each phase to one list and tags it if the gate was shut at that moment, so
 * comparing the list checks order, count and gate state together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/RigFixture.h"

namespace rg::test {
namespace {

using game::PlayerFire;
using Reason = game::PlayerFire::LimitReason;

// A gun that writes down which hold phase reached it, and whether the gate was open then.
class RecordingGun : public game::GunBase {
  public:
    explicit RecordingGun(const PlayerFire& fire) : fire_(&fire) {}
    std::vector<std::string> calls;

    game::WeaponType Type() const override { return game::WeaponType::BuQiang; }
    void Init() override {}
    void Reset() override {}
    void LoadView() override {}
    void FireSlowBullet() override { Note("slow"); }
    void OnStartHold() override { Note("start"); }
    void OnHold() override { Note("hold"); }
    void CancelHold() override { Note("cancel"); }

  private:
    // Reads the gate at the moment of the call: a cancel sent after the gate had shut would be
    // noted as "cancel(closed)" and fail a comparison with "cancel".
    void Note(const char* what) {
        calls.push_back(std::string(what) + (fire_->limitFire() ? "(closed)" : ""));
    }
    const PlayerFire* fire_;
};

class PlayerFireTest : public RigTest {
  protected:
    void SetUp() override {
        RigTest::SetUp();
        fire_ = &engine().CreateObject("Fire").AddComponent<PlayerFire>();
        gun_ = std::make_unique<RecordingGun>(*fire_);
        // The fixture keeps ownership through gun_; the component only gets the bare pointer.
        fire_->currentGun = gun_.get();
    }
    std::vector<std::string>& calls() { return gun_->calls; }

    PlayerFire* fire_ = nullptr;
    std::unique_ptr<RecordingGun> gun_;
};

TEST_F(PlayerFireTest, GateFollowsReasonsAndTheFlag) {
    PlayerFire& f = *fire_;
    f.AddLimit(Reason::ChangeNode);
    f.AddLimit(Reason::Load);
    f.RemoveLimit(Reason::Load);
    EXPECT_TRUE(f.limitFire()) << "a reason left keeps it closed";
    f.RemoveLimit(Reason::ChangeNode);
    EXPECT_FALSE(f.limitFire()) << "removing the last reason opens it";

    f.SetLimitFire(true);
    // The set is already empty here, so there is nothing to remove, yet the call still opens the
    // gate that the flag shut.
    f.RemoveLimit(Reason::Load);
    EXPECT_FALSE(f.limitFire()) << "removing an absent reason opens an empty set";

    f.AddLimit(Reason::ChangeNode);
    f.AddLimit(Reason::Load);
    f.SetLimitFire(false);
    EXPECT_FALSE(f.limitFire()) << "the flag opens it with reasons left";
    EXPECT_EQ(f.limitReason.size(), 2u);
    // Two reasons become one. The gate keeps the state the flag gave it, so a non-empty set does
    // not by itself mean a shut gate.
    f.RemoveLimit(Reason::Load);
    EXPECT_FALSE(f.limitFire()) << "a removal that leaves reasons does not close it again";
}

TEST_F(PlayerFireTest, PressAndReleaseWhileClosedAreIgnored) {
    fire_->SetLimitFire(true);
    fire_->StartHold();
    Frames(2);
    fire_->SetLimitFire(false);
    // The gate is open again by now, so this release does nothing because no hold was started, not
    // because of the gate.
    fire_->OnCancelHold();
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(fire_->isHold);
}

TEST_F(PlayerFireTest, HoldRunsOncePerFrameUntilReleased) {
    fire_->StartHold();
    Frames(3);
    fire_->OnCancelHold();
    // Two extra frames after the release would add more "hold" entries if the hold were still
    // running.
    Frames(2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"start", "hold", "hold", "hold", "cancel"}));
}

TEST_F(PlayerFireTest, ClosingDuringAHoldReleasesItOnceWhileStillOpen) {
    struct Case {
        const char* name;
        void (*close)(PlayerFire&);
    };
    const Case cases[] = {
        {"flag twice",
         [](PlayerFire& f) {
             f.SetLimitFire(true);
             f.SetLimitFire(true);
         }},
        {"reason twice",
         [](PlayerFire& f) {
             f.AddLimit(Reason::Load);
             f.AddLimit(Reason::ChangeNode);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        // The cases share one component. Emptying the set by hand runs no PlayerFire code, so the
        // flag call on the next line is what opens the gate.
        fire_->limitReason.clear();
        fire_->SetLimitFire(false);
        fire_->StartHold();
        c.close(*fire_);
        // "cancel" without the closed tag shows that the gun is released before the gate shuts.
        // The second close finds no hold left and adds nothing.
        EXPECT_EQ(calls(), (std::vector<std::string>{"start", "cancel"}));
        EXPECT_FALSE(fire_->isHold);
        EXPECT_TRUE(fire_->limitFire());
    }
}

TEST_F(PlayerFireTest, FinalShotFiresOnceAtAStartedEndNode) {
    atStartedEndNode_ = true;
    fire_->StartHold();
    fire_->OnCancelHold();
    EXPECT_TRUE(fire_->fireLastBullet);
    EXPECT_TRUE(fire_->isHold) << "the first release keeps holding";
    fire_->OnCancelHold();
    EXPECT_FALSE(fire_->isHold);
    fire_->StartHold();
    fire_->OnCancelHold();
    // The first release fires "slow" and keeps the hold, and the second cancels it. The next hold
    // goes straight from "start" to "cancel", because fireLastBullet is already set.
    EXPECT_EQ(calls(), (std::vector<std::string>{"start", "slow", "cancel", "start", "cancel"}));
}

TEST_F(PlayerFireTest, NoFinalShotBehindAClosedGateOrAwayFromTheEnd) {
    // An end node reached by travel keeps the node-change reason.
    atStartedEndNode_ = true;
    fire_->AddLimit(Reason::ChangeNode);
    fire_->StartHold();
    fire_->OnCancelHold();
    EXPECT_FALSE(fire_->fireLastBullet);

    atStartedEndNode_ = false;
    fire_->RemoveLimit(Reason::ChangeNode);
    fire_->StartHold();
    fire_->OnCancelHold();
    EXPECT_FALSE(fire_->fireLastBullet);
    // The list is not cleared between the two halves, so this one pair also shows that the press
    // behind the closed gate added nothing.
    EXPECT_EQ(calls(), (std::vector<std::string>{"start", "cancel"}));
}

}  // namespace
}  // namespace rg::test
