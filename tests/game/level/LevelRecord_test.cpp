/*
 * Checks how level records are read, from JSON text up to a whole content folder. Single records
 * go through a small parsing helper, then through the level controller that finds them by id, and
 * finally through the content checker, which gathers problems in a report where the reader throws.
 * Errors are compared by file, text and line, so the wording and position of a message are part of
 * what is held fixed. Two further tests cover the scene markers: their ordering and the path
 * derived from child points. The controller is a single shared instance, so tests that use it
 * reset it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentChecker.h"
#include "engine/core/Engine.h"
#include "game/contracts/LevelAISpawner.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/contracts/Point.h"
#include "game/level/LevelController.h"
#include "support/EngineFixture.h"

namespace rg::game {
namespace {

// The id is the one the caller expects, and a record that states another is rejected. The document
// name is fixed, whatever id is passed, and comes back as the file of any error.
GameData::LevelData Read(const std::string& text, int id = 100001) {
    return GameData::LevelData::FromDocument(JsonDocument::Parse(text, "LevelData/100001"), id);
}

TEST(LevelRecordTest, IdAndSceneNameAreEnough) {
    const GameData::LevelData level = Read(R"({"id": 100001, "sceneName": "Level01"})");
    EXPECT_EQ(level.id, 100001);
    EXPECT_EQ(level.sceneName, "Level01");
    EXPECT_TRUE(level.levelNodes.empty());
    EXPECT_TRUE(level.nodeSpawners.empty());
}

TEST(LevelRecordTest, FullRecordReadsEveryField) {
    // The spelling matters: a node's "aISpawners" are read, while the top-level "aiSpawners" is
    // accepted and its content ignored. Other unknown names, such as "nodes" in the broken
    // records, are errors.
    const GameData::LevelData level = Read(R"({
        "id": 100001, "sceneName": "Level01",
        "position": {"x": 1, "y": 2, "z": 3}, "rotation": {"x": 0, "y": 90, "z": 0},
        "cameralimit": {"x": -30, "y": 30}, "coinEffectPos": {"x": 0, "y": 5, "z": 0},
        "levelNodes": [{"id": 0, "isEnd": true, "position": {"x": 0, "y": 0, "z": 8},
                        "aISpawners": [{"id": 4, "delay": 1.5, "aiCount": 3, "aiType": 7,
                                        "aiMovePathData": {"id": 2, "pathPoints": [
                                            {"id": 0, "position": {"x": 1, "y": 0, "z": 2},
                                             "range": 1.5}]}}]}],
        "nodeSpawners": [], "aiSpawners": [{"anything": "is ignored"}]})");
    EXPECT_EQ(level.position, Vec3(1, 2, 3));
    EXPECT_EQ(level.cameralimit, Vec2(-30, 30));
    ASSERT_EQ(level.levelNodes.size(), 1u);
    EXPECT_TRUE(level.levelNodes[0].isEnd);
    ASSERT_EQ(level.levelNodes[0].aISpawners.size(), 1u);
    const GameData::AISpawner& s = level.levelNodes[0].aISpawners[0];
    // The number 7 in the record maps to this unit kind.
    EXPECT_EQ(s.aiType, AIType::AIPig);
    EXPECT_FLOAT_EQ(s.delay, 1.5f);
    // Compares whole points, so id, position and range must all match.
    EXPECT_EQ(s.aiMovePathData.pathPoints,
              (std::vector<GameData::PathPoint>{{0, Vec3(1, 0, 2), 1.5f}}));
}

TEST(LevelRecordTest, BrokenRecordNamesFieldAndLine) {
    struct Case {
        std::string text;
        std::string message;
        int line;
    };
    const Case cases[] = {
        {"{\"id\": 100001,\n\"sceneName\": 5}", "sceneName", 2},
        {"{\"sceneName\": \"A\"}", "missing field 'id'", 1},
        {"{\"id\": 100001}", "missing field 'sceneName'", 1},
        {"{\"id\": 100002, \"sceneName\": \"A\"}", "level id 100002", 1},
        {"{\"id\": 100001, \"sceneName\": \"../../etc/passwd\"}", "..", 1},
        {"{\"id\": 100001, \"sceneName\": \"A\",\n\"levelNodes\": [{\"isEnd\": 1}]}",
         "true or false", 2},
        {"{\"id\": 100001, \"sceneName\": \"A\",\n\"position\": {\"x\": 1}}", "missing field 'y'",
         2},
        {"{\"id\": 100001, \"sceneName\": \"A\", \"levelNodes\": [{\"aISpawners\": [\n{\"aiType\": "
         "40}]}]}",
         "unknown unit kind 40", 2},
        {"{\"id\": 100001, \"sceneName\": \"A\",\n\"nodes\": []}", "unknown field", 2},
        // Numbers past the int range are errors, not wrapped ids (4295067297 = 2^32 + 100001).
        {"{\"id\": 4295067297, \"sceneName\": \"A\"}", "out of range", 1},
        {"{\"id\": 1e13, \"sceneName\": \"A\"}", "out of range", 1},
        {"{\"id\": 100001, \"sceneName\": \"A\", \"levelNodes\": [{\"aISpawners\": "
         "[\n{\"aiCount\": "
         "100000}]}]}",
         "outside 0..50", 2},
        {"{\"id\": 100001,\n\"sceneName\": \"A\"", "", 2},
        {"[1, 2]", "expected an object", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Read(c.text);
            // This does not stop the test, so the remaining cases still run. An exception of
            // another type is not caught here and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "LevelData/100001");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(e.pos().line, c.line) << e.what();
        }
    }
}

TEST(LevelRecordTest, ControllerLoadsRecordsByIdAndNamesMissingOnes) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "levelrecords";
    std::filesystem::create_directories(root / "LevelData");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the controller reads it.
    std::ofstream(root / "LevelData" / "100004.json") << R"({"id": 100004, "sceneName": "L4"})";
    // Drops whatever an earlier test left in the shared instance before the content root is
    // changed.
    LevelController::ResetInstance();
    LevelController::Instance().SetContentRoot(root);
    EXPECT_EQ(LevelController::Instance().GetLevel(100004).sceneName, "L4");
    try {
        LevelController::Instance().GetLevel(100009);
        ADD_FAILURE() << "a missing record was accepted";
    } catch (const ContentError& e) {
        // The error names the record by folder and id, without the file extension.
        EXPECT_EQ(e.file(), "LevelData/100009");
    }
    // Otherwise later tests would go on reading from the temporary folder.
    LevelController::ResetInstance();
}

TEST(LevelRecordTest, ShippedRecordsCoverEveryLevel) {
    // No content root is set after the reset, so the records come from the controller's default
    // place. Both ends of the range count, which makes 37 levels.
    LevelController::ResetInstance();
    for (int id = 100001; id <= 100037; ++id) {
        SCOPED_TRACE(id);
        const GameData::LevelData level = LevelController::Instance().GetLevel(id);
        EXPECT_EQ(level.id, id);
        EXPECT_FALSE(level.sceneName.empty());
    }
}

class MarkerTest : public rg::test::EngineTest {};

TEST_F(MarkerTest, NodesCompareByIndex) {
    GameObject& o = engine().CreateObject("Nodes");
    auto& a = o.AddComponent<LevelNodeSpawner>();
    auto& b = o.AddComponent<LevelNodeSpawner>();
    a.index = 1;
    b.index = 2;
    EXPECT_EQ(a.CompareTo(b), -1);
    EXPECT_EQ(b.CompareTo(a), 1);
    // The static form must agree with the member form in each order, and equal indices must give 0
    // in both.
    EXPECT_EQ(LevelNodeSpawner::Compare(a, b), -1);
    EXPECT_EQ(LevelNodeSpawner::Compare(b, a), 1);
    b.index = 1;
    EXPECT_EQ(a.CompareTo(b), 0);
    EXPECT_EQ(LevelNodeSpawner::Compare(a, b), 0);
}

TEST_F(MarkerTest, PathIsDerivedFromChildPoints) {
    GameObject& s = engine().CreateObject("Spawner");
    s.transform().SetPosition(Vec3(10, 0, 0));
    auto& spawner = s.AddComponent<CarAISpawner>();
    // A stale point is put in first: deriving the path must replace the list, not add to it.
    spawner.aiMovePathData.pathPoints.push_back({9, Vec3(99), 9});
    const Vec3 locals[] = {Vec3(3, 0, 3), Vec3(0, 0, 5), Vec3(2, 0, 9)};
    const float sizes[] = {1, 2.5f, 4};
    const char* names[] = {"P0", "P1", "P2"};
    for (int i = 0; i < 3; ++i) {
        GameObject& p = engine().CreateObject(names[i], &s.transform());
        p.transform().SetLocalPosition(locals[i]);
        p.AddComponent<Point>().size = sizes[i];
    }
    // Ids follow child order and ranges come from each point's size. The spawner is at x = 10, so
    // local (2, 0, 9) becomes (12, 0, 9), while the first child's own offset (3, 0, 3) is dropped
    // in favour of the spawner's position.
    DerivePath(spawner);
    EXPECT_EQ(spawner.aiMovePathData.pathPoints,
              (std::vector<GameData::PathPoint>{
                  {0, Vec3(10, 0, 0), 1}, {1, Vec3(10, 0, 5), 2.5f}, {2, Vec3(12, 0, 9), 4}}))
        << "the first point sits on the spawner";
}

}  // namespace
}  // namespace rg::game

namespace rg::game {
namespace {

TEST(LevelRecordCheckTest, LevelCheckerReadsRecordsAndWeaponDataWithTheGamesRules) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "flow-content-check";
    // Files left by an interrupted run would change the number of problems counted below.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "LevelData");
    std::ofstream(root / "LevelData" / "100001.json") << R"({"id": 100001, "sceneName": "A"})";
    std::ofstream(root / "LevelData" / "100002.json") << "{\"id\": 100002,\n\"sceneName\": 7}";
    // The content is sound, but the file is not named after its id, which is a problem of its own.
    std::ofstream(root / "LevelData" / "Level3.json") << R"({"id": 100003, "sceneName": "C"})";
    // An empty table parses, so what gets reported is the lack of weapon entries.
    std::ofstream(root / "GunData.json") << R"({"gunDataDic": {}})";
    const ContentReport report = CheckContent(root);
    std::string all;
    for (const ContentError& e : report.problems) {
        all += std::string(e.what()) + "\n";
    }
    // The four searches below show that each expected problem is there; the count shows that
    // nothing else was reported. The column in 1:16 is the opening quote of "sceneName", which
    // follows the 15 characters of {"id": 100001, and a space.
    EXPECT_EQ(report.problems.size(), 4u) << all;
    // The record of 100001 is sound, but names a scene the folder does not hold.
    EXPECT_NE(all.find("LevelData/100001.json:1:16: field 'sceneName': resource \"Scenes/A\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("LevelData/100002.json:2:1: field 'sceneName'"), std::string::npos) << all;
    EXPECT_NE(all.find("LevelData/Level3"), std::string::npos) << all;
    EXPECT_NE(all.find("no entry for weapon"), std::string::npos) << all;
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace rg::game
