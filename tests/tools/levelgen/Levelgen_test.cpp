// The level generator as a program: the committed scenes are its output, a broken blueprint is
// named with its file and position and changes no file, bad arguments exit 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rg {
namespace {

namespace fs = std::filesystem;

// Runs the built levelgen binary through a shell and judges it by its exit code, its printed text
// and the files it leaves. Most tests share one path: the fixture makes an empty folder tree, a
// test writes blueprints into it, Levelgen(Args()) points the tool at that tree, and the result is
// read back as raw text or parsed JSON. Blueprints, and the arena kit if a level names an arena,
// must be on disk before the run. The exit codes keep outcomes apart: 0 for success, 1 for a
// refused blueprint or a stale file, 2 for bad arguments.
struct ToolRun {
    // Stays -1 unless the process exits normally, so a run that broke off matches none of the
    // codes the tests expect.
    int exitCode = -1;
    // Standard output and standard error together, in the order they reached the pipe.
    std::string output;
};

// The arguments are pasted into a shell command unquoted, so they must already be in a form the
// shell splits correctly. If the binary is not there, the shell's own exit code 127 comes back
// with its message in the output.
ToolRun Levelgen(const std::string& args) {
    const std::string command = std::string(RG_BINARY_DIR) + "/tools/levelgen " + args + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    // Reads until fread returns 0 at the end of the output. The block is not null-terminated, so
    // the append passes the length.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    // pclose waits for the process to end and comes after the pipe is drained; closing earlier
    // could cut the tool off while it still prints.
    const int status = pclose(pipe);
    // The wait status is packed, not the exit code itself: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS unpacks it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened gives an empty string, so a text comparison fails with a readable
// difference, while parsing the result as JSON throws.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small valid level: a fight, then the end.
constexpr const char* kGood = R"({
  "id": 100002, "scene": "Small", "floor": [-10, -10, 10, 40],
  "nodes": [ { "at": [0, 4, 0], "kind": "fight" }, { "at": [5, 4, 20], "yaw": 30, "kind": "end" } ],
  "spawners": [ { "type": "AI", "node": 0, "path": [[0, 0, 30], [0, 0, 12, 2]] } ]
})";

// Gives each test its own blueprint and content folders, so the files found after a run can only
// come from that test.
class LevelgenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps the tests of one process apart.
        root_ = fs::temp_directory_path() /
                ("rg-levelgen-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that died before TearDown may have left a folder of the same name; its old
        // files would otherwise count as output.
        fs::remove_all(root_);
        fs::create_directories(root_ / "levels");
        fs::create_directories(root_ / "content");
    }
    void TearDown() override { fs::remove_all(root_); }
    // Replaces a blueprint of the same name. The stream is a temporary, so the file is flushed and
    // closed by the end of the statement, before the tool can read it.
    void WriteBlueprint(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "levels" / name) << text;
    }
    // An arena with a prefab placed in it, and the prefab: the kit a level in "Yard" stands in.
    void WriteArenaKit() {
        // Arenas and prefabs live in subfolders of the blueprint folder, so the one --blueprints
        // argument covers them too.
        fs::create_directories(root_ / "levels" / "arenas");
        fs::create_directories(root_ / "levels" / "prefabs");
        std::ofstream(root_ / "levels" / "arenas" / "Yard.json") << R"({"arena": "Yard",
            "floor": [-20, -60, 20, 60], "fog": [20, 90], "materials": {"Paint": [200, 40, 40]},
            "blocks": [{"at": [-8, 0, 30], "size": [2, 3, 2], "material": "Paint"}],
            "place": [{"prefab": "Shed", "at": [10, 0, 20], "yaw": 90}]})";
        // The block sits off the prefab's origin and has a yaw of its own, so a placement must
        // both turn its position and add to its rotation. The decor piece is raised to y 2 to show
        // that height carries through as well.
        std::ofstream(root_ / "levels" / "prefabs" / "Shed.json") << R"({"prefab": "Shed",
            "materials": {"Roof": [0, 0, 255]},
            "blocks": [{"at": [0, 0, 3], "size": [4, 2, 1], "yaw": 10, "material": "Roof"}],
            "decor": [{"at": [1, 2, 0], "size": [1, 1, 1], "mesh": "Cone", "material": "Roof"}]})";
    }
    // Both folders are always passed together; giving only one would leave the other at the tool's
    // default.
    std::string Args() const {
        return "--blueprints " + (root_ / "levels").string() + " --content " +
               (root_ / "content").string();
    }
    fs::path root_;
};

// Runs without Args(), so the tool checks its default folders and the fixture's temporary tree
// plays no part. An edited blueprint whose scene was not generated again fails here, with the
// tool's output as the message.
TEST_F(LevelgenTest, CommittedScenesAndRecordsAreTheBlueprintsOutput) {
    const ToolRun run = Levelgen("--check");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Goes once round the cycle: generate, check, spoil the scene, check again, regenerate.
TEST_F(LevelgenTest, WritesSceneAndRecordAndCheckSeesAStaleFile) {
    WriteBlueprint("Small.json", kGood);
    ASSERT_EQ(Levelgen(Args()).exitCode, 0);
    const fs::path scene = root_ / "content" / "Scenes" / "Small.json";
    // Compared as whole text, so indentation, key order and the final newline are part of what the
    // tool promises.
    EXPECT_EQ(ReadAll(root_ / "content" / "LevelData" / "100002.json"),
              "{\n  \"id\": 100002,\n  \"sceneName\": \"Small\"\n}\n");
    // Kept to compare with the second generation at the end, which must give the same bytes;
    // --check relies on output that does not vary between runs.
    const std::string written = ReadAll(scene);
    EXPECT_NE(written.find("\"LevelAISpawner\""), std::string::npos);
    EXPECT_EQ(Levelgen("--check " + Args()).exitCode, 0);

    // The replacement is still valid JSON, so the check has to notice different content and not
    // merely a file it cannot parse.
    std::ofstream(scene) << "{}";
    const ToolRun stale = Levelgen("--check " + Args());
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_NE(stale.output.find("Small.json: differs from its blueprint"), std::string::npos)
        << stale.output;
    EXPECT_EQ(ReadAll(scene), "{}") << "--check writes nothing";
    ASSERT_EQ(Levelgen(Args()).exitCode, 0);
    EXPECT_EQ(ReadAll(scene), written);
}

// Every case pairs one bad blueprint with a good one, which shows both the message and that
// nothing is written halfway.
TEST_F(LevelgenTest, BrokenBlueprintIsNamedWithItsPositionAndNothingIsWritten) {
    struct Case {
        const char* text;
        // Only a part of the output has to match, so the wording around it may change freely.
        const char* mentions;
    };
    const Case cases[] = {
        {"{\"id\": 100003, \"scene\": \"B\",\n \"flor\": []}",
         "B.json:2:2: field 'flor': unknown key"},
        {"{\"id\": 100040, \"scene\": \"B\"}", "field 'id': a level id lies from 100001 to 100037"},
        {"{\"id\": 100003, \"scene\": \"../B\", \"floor\": [0, 0, 1, 1]}", "field 'scene'"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "path"}]})",
         "the last node, and only it, is the end node"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "path"}, {"at": [0, 4, 5], "kind": "end"}]})",
         "the first node is where the level's fight begins"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 0], "kind": "end"}]})",
         "a node needs room from the one before it"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "spawners": [{"type": "AI", "node": 2, "path": [[0, 0, 9]]}]})",
         "field 'node': no node 2 in this level"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "spawners": [{"type": "Tank", "node": 0, "path": [[0, 0, 9]]}]})",
         "field 'type': no unit type \"Tank\""},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "spawners": [{"type": "AI", "node": 0, "path": [[0, 0]]}]})",
         "field 'path': expected 3 or 4 numbers"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "spawners": [{"type": "AI", "node": 1, "path": [[0, 0, 9]]}]})",
         "the end node has no fight"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "spawners": [{"type": "AI", "passenger": "AI", "node": 0, "path": [[0, 0, 9]]}]})",
         "field 'passenger': only a vehicle carries passengers"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "spawners": [{"type": "Car", "count": 2, "node": 0, "path": [[0, 0, 9]]}]})",
         "field 'count': a vehicle spawner makes one vehicle"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "spawners": [{"type": "Helicopter", "delay": 3, "node": 0, "path": [[0, 9, 9]]}]})",
         "field 'delay': a Helicopter comes with its node's fight"},
        {"{\"id\": 100003,\n \"scene\": }", "B.json:2:11: malformed JSON"},
        {R"({"id": 100003, "scene": "B", "arena": "Nope"})", "field 'arena': no arena \"Nope\""},
        {R"({"id": 100003, "scene": "B", "arena": "Yard", "floor": [0, 0, 1, 1]})",
         "field 'floor': the floor comes from the arena"},
        {R"({"id": 100003, "scene": "B", "arena": "Yard", "place": [{"prefab": "Gone", "at": [0, 0, 0]}],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}]})",
         "field 'prefab': no prefab \"Gone\""},
        {R"({"id": 100003, "scene": "B", "arena": "Yard", "materials": {"Paint": [10, 20, 30]},
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}]})",
         "material \"Paint\" has another colour"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "blocks": [{"at": [0, 0, 0], "size": [1, 1, 1], "material": "Nothing"}],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}]})",
         "no material \"Nothing\""},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "blocks": [{"at": [0, 0, 0], "size": [1, 1, 1], "mesh": "Cone"}],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}]})",
         "field 'mesh': expected \"Box\" or \"Cylinder\""},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "hazards": [{"kind": "mine", "at": [0, 0, 5]}]})",
         "field 'kind': no hazard kind \"mine\""},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "hazards": [{"kind": "fistTrap", "at": [0, 0, 5], "damage": 30}]})",
         "field 'damage': only explosives take a damage"},
        {R"({"id": 100003, "scene": "B", "floor": [0, 0, 10, 10],
             "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [0, 4, 5], "kind": "end"}],
             "hazards": [{"kind": "mechanism", "at": [0, 0, 5], "travel": 0}]})",
         "field 'travel': a mechanism travels a positive distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for every case, so the emptiness test below speaks of this run alone.
        fs::remove_all(root_ / "content");
        fs::create_directories(root_ / "content");
        // This level is valid and its name sorts before B.json, so a tool that wrote each level as
        // soon as it was read would leave files behind.
        WriteBlueprint("A.json", kGood);
        // Cases that name "Yard" need the kit to exist, or they would stop at the unknown arena
        // and not reach the error they are about.
        WriteArenaKit();
        WriteBlueprint("B.json", c.text);
        const ToolRun run = Levelgen(Args());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        EXPECT_TRUE(fs::is_empty(root_ / "content"))
            << "the good blueprint's files wait for the broken one";
    }
}

// Follows one level through all three sources: the arena, the prefab the arena places, and the
// level's own props, route and spawners.
TEST_F(LevelgenTest, LevelInAnArenaTakesItsGroundPrefabsAndMaterialsWithItsOwnRoute) {
    WriteArenaKit();
    // The sniper's point at height 3 is the top of the arena's block at (-8, 0, 30), which is 3
    // high.
    WriteBlueprint("Run.json", R"({"id": 100004, "scene": "Run", "arena": "Yard",
        "props": [{"template": "World/Crate", "at": [2, 0, 40]}],
        "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [5, 4, 20], "yaw": 30, "kind": "end"}],
        "spawners": [{"type": "Sniper", "node": 0, "path": [[-8, 3, 30]]}]})");
    ASSERT_EQ(Levelgen(Args()).exitCode, 0);
    const auto scene = nlohmann::json::parse(ReadAll(root_ / "content" / "Scenes" / "Run.json"));
    // Looking up a missing group in this map adds a null value whose size is 0, so the size checks
    // below fail cleanly when a group was not written.
    std::map<std::string, nlohmann::json> roots;
    for (const auto& root : scene["roots"]) {
        roots[root["name"].get<std::string>()] = root;
    }
    // The floor is given as two corners: x from -20 to 20 makes 40 and z from -60 to 60 makes 120.
    // JSON numbers compare by value, so 40.0 would match too.
    EXPECT_EQ(roots["Floor"]["scale"], nlohmann::json({40, 1, 120})) << "the arena's floor";
    EXPECT_EQ(scene["settings"]["fog"]["end"], 90);
    const auto& solids = roots["Architecture"]["children"];
    // Must stop the test, since indexing a const JSON array past its end is undefined. The arena's
    // own block comes first and the prefab's after it.
    ASSERT_GE(solids.size(), 2u);
    EXPECT_EQ(solids[0]["components"][0]["fields"]["material"], "Paint");
    // The shed's block at (0, 0, 3) turned by the placement's 90 degrees lands 3 m along +x.
    EXPECT_EQ(solids[1]["position"], nlohmann::json({13, 1, 20}));
    // The placement's yaw of 90 and the block's own yaw of 10 add up.
    EXPECT_EQ(solids[1]["rotation"], nlohmann::json({0, 100, 0}));
    const auto& decor = roots["Decor"]["children"];
    ASSERT_EQ(decor.size(), 1u);
    // Turning (1, 2, 0) by 90 degrees gives (0, 2, -1), and adding the placement at (10, 0, 20)
    // gives (10, 2, 19). A piece is given by its foot but stored by its centre, so half its height
    // of 1 raises y to 2.5.
    EXPECT_EQ(decor[0]["position"], nlohmann::json({10, 2.5, 19}));
    EXPECT_FALSE(decor[0].contains("layer")) << "drawn only, on no collision layer";
    EXPECT_EQ(decor[0]["components"].size(), 1u) << "a mesh without a collider";
    EXPECT_EQ(roots["Props"]["children"].size(), 1u) << "the level's own crate";
    EXPECT_EQ(roots["Nodes"]["children"][1]["rotation"], nlohmann::json({0, 30, 0}));
    // "Roof" is declared only in the prefab, so this shows that a prefab's materials are written
    // too; the fourth colour number, 255, is added by the tool.
    EXPECT_EQ(ReadAll(root_ / "content" / "Materials" / "Roof.json"),
              "{ \"kind\": \"material\", \"shader\": \"Lit\", \"color\": [0, 0, 255, 255] }\n");
    EXPECT_EQ(Levelgen("--check " + Args()).exitCode, 0) << "materials are part of the output";
}

// Covers a vehicle with its default passenger, one with a named passenger, and a unit on foot that
// must stay an ordinary spawner.
TEST_F(LevelgenTest, VehiclesAreWrittenAsCarSpawnersWithTheirPassengerKind) {
    WriteBlueprint("Small.json", R"({
      "id": 100002, "scene": "Small", "floor": [-10, -10, 10, 40],
      "nodes": [ { "at": [0, 4, 0], "kind": "fight" }, { "at": [5, 4, 20], "kind": "end" } ],
      "spawners": [ { "type": "Car", "delay": 4, "node": 0, "path": [[0, 0, 30], [0, 0, 12]] },
                    { "type": "Ballon", "node": 0, "path": [[0, 12, 30], [0, 0, 14]] },
                    { "type": "MotoBike", "passenger": "Sniper", "node": 0,
                      "path": [[4, 0, 30], [0, 0, 14]] },
                    { "type": "AI", "node": 0, "path": [[0, 0, 30]] } ]
    })");
    ASSERT_EQ(Levelgen(Args()).exitCode, 0);
    const auto scene = nlohmann::json::parse(ReadAll(root_ / "content" / "Scenes" / "Small.json"));
    // Points into the parsed scene and copies nothing, so the scene must outlive it; null means
    // the group was not found.
    const nlohmann::json* spawners = nullptr;
    for (const auto& root : scene["roots"]) {
        if (root["name"] == "Spawners") {
            spawners = &root["children"];
        }
    }
    ASSERT_NE(spawners, nullptr);
    ASSERT_EQ(spawners->size(), 4u);
    struct Expect {
        const char* component;
        int aiType;
        int passenger;  // -1: none written
    };
    // Rows follow the blueprint's spawner order. The car and the balloon name no passenger and get
    // 0 and 4 by default; 4 is also what the bike gets for naming "Sniper", and 0 is the type
    // number of the plain "AI" in the last row.
    const Expect expected[] = {{"CarAISpawner", 1, 0},
                               {"CarAISpawner", 5, 4},
                               {"CarAISpawner", 9, 4},
                               {"LevelAISpawner", 0, -1}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& marker = (*spawners)[i]["components"][0];
        EXPECT_EQ(marker["type"], expected[i].component);
        EXPECT_EQ(marker["fields"]["aiType"], expected[i].aiType);
        // The key has to be absent altogether; a written placeholder number would fail.
        if (expected[i].passenger < 0) {
            EXPECT_FALSE(marker["fields"].contains("passengerAIType"));
        } else {
            EXPECT_EQ(marker["fields"]["passengerAIType"], expected[i].passenger);
        }
    }
}

// One run makes two levels, so hazards can be seen in the level that lists them and missing from
// the other.
TEST_F(LevelgenTest, HazardsAreEachLevelsOwnCopiesOfTheirTemplates) {
    WriteBlueprint("Small.json", kGood);
    WriteArenaKit();
    WriteBlueprint("Own.json", R"({"id": 100004, "scene": "Own", "arena": "Yard",
        "nodes": [{"at": [0, 4, 0], "kind": "fight"}, {"at": [5, 4, 20], "kind": "end"}],
        "hazards": [{"kind": "barrel", "at": [2, 0, 14], "damage": 30},
                    {"kind": "mechanism", "at": [-6, 0, 20], "yaw": 90, "travel": 8},
                    {"kind": "fistTrap", "at": [6, 0, 24], "yaw": -90},
                    {"kind": "explosive", "at": [1, 0, 9]}],
        "spawners": [{"type": "FuTouAI", "node": 0, "path": [[-3, 0, 30]]}]})");
    ASSERT_EQ(Levelgen(Args()).exitCode, 0);
    const auto scene = nlohmann::json::parse(ReadAll(root_ / "content" / "Scenes" / "Own.json"));
    std::map<std::string, nlohmann::json> roots;
    for (const auto& root : scene["roots"]) {
        roots[root["name"].get<std::string>()] = root;
    }
    const auto& hazards = roots["Hazards"]["children"];
    ASSERT_EQ(hazards.size(), 4u);
    EXPECT_EQ(hazards[0]["template"], "World/ZhaYaoTong");
    // Hazards are not lifted by half their height as blocks are: the template is placed at exactly
    // the given point.
    EXPECT_EQ(hazards[0]["position"], nlohmann::json({2, 0, 14})) << "written as given";
    EXPECT_EQ(hazards[0]["overrides"][0]["fields"]["damage"], 30);
    EXPECT_EQ(hazards[1]["template"], "World/SlidingContainer");
    EXPECT_EQ(hazards[1]["rotation"], nlohmann::json({0, 90, 0}));
    // The travel of 8 becomes a local offset along z. The yaw of 90 is not mixed into it, because
    // the instance's rotation already carries it.
    EXPECT_EQ(hazards[1]["overrides"][0]["position"], nlohmann::json({0, 0, 8}));
    EXPECT_EQ(hazards[2]["template"], "World/TrapFist");
    // With no damage in the blueprint no override may be written, or later changes to the
    // template's damage would not reach this level.
    EXPECT_FALSE(hazards[3].contains("overrides")) << "the template's own damage";
    EXPECT_EQ(roots["Spawners"]["children"][0]["components"][0]["fields"]["aiType"], 13);

    // The list of root groups is walked here, because a map lookup would create the very entry
    // that should be missing.
    const auto base = nlohmann::json::parse(ReadAll(root_ / "content" / "Scenes" / "Small.json"));
    for (const auto& root : base["roots"]) {
        EXPECT_NE(root["name"], "Hazards") << "a level without hazards has no group for them";
    }
}

// Both files hold the same text and so the same id; accepting them would let one level's output
// overwrite the other's.
TEST_F(LevelgenTest, TwoBlueprintsOfOneLevelAreRefused) {
    WriteBlueprint("A.json", kGood);
    WriteBlueprint("B.json", kGood);
    const ToolRun run = Levelgen(Args());
    EXPECT_EQ(run.exitCode, 1);
    // The text stops before the file name, so the test does not depend on which of the two is read
    // first.
    EXPECT_NE(run.output.find("level 100002 is also made by"), std::string::npos) << run.output;
}

// Covers a flag the tool does not know and a blueprint folder that does not exist. Both are the
// caller's mistake and give 2, unlike the 1 of a broken blueprint.
TEST_F(LevelgenTest, BadArgumentsExitTwoWithUsage) {
    // The first element is spelled out as std::string because the list's type can only be deduced
    // when all elements share one type.
    for (const std::string& args :
         {std::string("--no-such-flag"), "--blueprints " + (root_ / "none").string()}) {
        SCOPED_TRACE(args);
        const ToolRun run = Levelgen(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("usage: levelgen"), std::string::npos) << run.output;
    }
}

// Extends the small level with a sky, materials and two overlapping decor pieces, then follows
// them into the scene and the material files.
TEST_F(LevelgenTest, FlushPiecesAreSeparatedAndTheLookReachesTheScene) {
    // A marking laid flush in a road of another material, a level sky and patterned materials.
    std::string level = kGood;
    // The last brace closes the whole level, so replacing it adds fields at the top level; the
    // inserted text begins with the comma and ends with a new closing brace.
    level.replace(level.rfind('}'), 1, R"(,
      "sky": {"zenith": [10, 20, 200], "horizon": [200, 210, 220], "sun": [1, -1, 0]},
      "posts": "Road",
      "materials": {"Road": [80, 80, 90, "tiles", 2], "Line": [240, 240, 240]},
      "decor": [{"at": [0, 0, 10], "size": [8, 0.02, 30], "material": "Road"},
                {"at": [0, 0, 10], "size": [0.2, 0.02, 30], "material": "Line"}]})");
    WriteBlueprint("Small.json", level);
    ASSERT_EQ(Levelgen(Args()).exitCode, 0);
    const auto scene = nlohmann::json::parse(ReadAll(root_ / "content" / "Scenes" / "Small.json"));
    const auto& settings = scene["settings"];
    EXPECT_EQ(settings["sky"]["zenith"], nlohmann::json::array({10, 20, 200}));
    EXPECT_EQ(settings["fog"]["color"], nlohmann::json::array({200, 210, 220}))
        << "the fog is the horizon";
    // Keyed by material, which works because each of the two pieces has its own; two pieces of one
    // material would fall into one entry.
    std::map<std::string, nlohmann::json> decor;
    for (const auto& root : scene["roots"]) {
        if (root["name"] == "Decor") {
            for (const auto& piece : root["children"]) {
                decor[piece["components"][0]["fields"]["material"]] = piece;
            }
        }
    }
    ASSERT_EQ(decor.size(), 2u);
    EXPECT_NEAR(decor["Road"]["scale"][1].get<double>(), 0.02, 1e-6) << "the first stays";
    // Both pieces are 0.02 high from the same foot, so their top faces coincide and would flicker
    // when drawn. Growing the later one by 0.01 at the top and bottom gives 0.04 and lifts its top
    // clear of the road.
    EXPECT_NEAR(decor["Line"]["scale"][1].get<double>(), 0.04, 1e-6)
        << "the later grows a centimetre each way across the shared face";
    // The material's fourth and fifth entries, "tiles" and 2, become the two shader floats. The
    // scale is written as 2.0, and the text comparison holds the tool to that form.
    EXPECT_EQ(ReadAll(root_ / "content" / "Materials" / "Road.json"),
              "{ \"kind\": \"material\", \"shader\": \"Lit\", \"color\": [80, 80, 90, 255], "
              "\"floats\": { \"_pattern\": 4, \"_patternScale\": 2.0 } }\n");
    EXPECT_NE(ReadAll(root_ / "content" / "Scenes" / "Small.json").find("\"material\": \"Road\""),
              std::string::npos);
}

}  // namespace
}  // namespace rg
