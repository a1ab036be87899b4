// A car in a real level run by the real game: it drives in, parks, its squad gets out and
// fights, and the node holds until the last of them is dead. The level is a small blueprint of
// this folder's own (levels/CarArrival.json: one fight whose only enemy is a car of four), built
// with the level generator into a copy of the content, so the campaign's levels can change freely.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScenarioFixture.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;

class VehicleRunTest : public ScenarioTest {
  protected:
    static std::vector<Json> Enemies(const Json& shot, const std::string& type) {
        std::vector<Json> found;
        for (const Json& unit : shot["units"]) {
            if (unit["camp"] == "Enemy" && unit["type"] == type) {
                found.push_back(unit);
            }
        }
        return found;
    }
    static bool LogSays(const Json& shot, const std::string& line) {
        for (const Json& l : shot["log"]) {
            if (l.get<std::string>().find(line) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(VehicleRunTest, CarParksItsSquadFightsAndTheNodeClearsOnlyWhenTheyAreDead) {
    const fs::path content = ContentWithTestLevels();
    const GameRun run = RunScript(R"({ "seed": 1, "steps": [
      { "wait_until": "window:MainUI", "timeout": 5 },
      { "click": "MainUI.start" },
      { "wait_seconds": 1 },
      { "snapshot": "driving" },
      { "wait_until": "units:CarBase:0", "timeout": 30 },
      { "snapshot": "parked" },
      { "wait_seconds": 2 },
      { "snapshot": "fighting" },
      { "autoplay_until": "units:AIHuman:1", "timeout": 90 },
      { "snapshot": "last" },
      { "autoplay_until": "enemies:0", "timeout": 60 },
      { "snapshot": "cleared" } ] })",
                                  "--content " + content.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("lost"), std::string::npos) << run.output;

    const Json& driving = run.shots.at("driving");
    ASSERT_EQ(Enemies(driving, "CarBase").size(), 1u);
    const Json car = Enemies(driving, "CarBase")[0];
    const std::vector<Json> aboard = Enemies(driving, "AIHuman");
    ASSERT_EQ(aboard.size(), 4u) << "one soldier per seat";
    for (const Json& rider : aboard) {
        EXPECT_LT(std::hypot(rider["position"][0].get<float>() - car["position"][0].get<float>(),
                             rider["position"][2].get<float>() - car["position"][2].get<float>()),
                  1.5f)
            << "seated in the car";
    }

    const Json& parked = run.shots.at("parked");
    EXPECT_EQ(parked["level"]["nodeIndex"], 0);
    const std::vector<Json> squad = Enemies(parked, "AIHuman");
    ASSERT_EQ(squad.size(), 4u) << "the parked car left the registry, its squad did not";
    for (const Json& soldier : squad) {
        EXPECT_LT(soldier["position"][2].get<float>(), 24.0f) << "the car came in to its stop";
        EXPECT_NEAR(soldier["position"][1].get<float>(), 0.0f, 0.3f) << "on the ground";
    }

    // On foot they close in on the target and the pigs; the node holds.
    const Json& fighting = run.shots.at("fighting");
    ASSERT_EQ(Enemies(fighting, "AIHuman").size(), 4u);
    float closedIn = 0;
    for (size_t i = 0; i < 4; ++i) {
        closedIn += squad[i]["position"][2].get<float>() -
                    Enemies(fighting, "AIHuman")[i]["position"][2].get<float>();
    }
    EXPECT_GT(closedIn, 4.0f) << "they walk toward the node";
    EXPECT_FALSE(LogSays(fighting, "GameWin"));

    const Json& last = run.shots.at("last");
    EXPECT_EQ(Enemies(last, "AIHuman").size(), 1u);
    EXPECT_EQ(last["level"]["nodeIndex"], 0) << "one of the squad still holds the node";
    EXPECT_FALSE(LogSays(last, "GameWin"));

    const Json& cleared = run.shots.at("cleared");
    EXPECT_TRUE(LogSays(cleared, "GameWin")) << "the last of the squad cleared the node";
    EXPECT_EQ(cleared["level"]["nodeIndex"], 1);
}

}  // namespace
}  // namespace rg::test
