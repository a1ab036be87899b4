/*
 * Tests the content checker in two ways: by running the built levelcheck tool and reading its exit
 * code and text, and by calling CheckContent in this process and reading the problems it returns.
 * Most tests write a small content folder of their own under the temporary directory; one runs the
 * tool on the content in the source tree. The component and the extra check registered at the top
 * belong to this test program, so the test that relies on them uses the direct call. Many expected
 * messages carry a line and column, so the layout of the JSON text in the tests matters.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentChecker.h"

namespace rg {
namespace {

namespace fs = std::filesystem;

// Has one field of each kind that points at something else: a resource path and a reference to an
// object. The broken files below get one of them wrong at a time.
class Spawner : public Component {
    RG_COMPONENT(Spawner)
  public:
    ResourcePath unit_;
    ObjectRef exit_;
};
RG_REGISTER_COMPONENT(Spawner, "CheckSpawner") {
    t.Field("unit", &Spawner::unit_);
    t.Field("exit", &Spawner::exit_);
}

// A check the game might register: every scene under Scenes/ holds a root named "Start".
RG_REGISTER_CONTENT_CHECK("scenes have a start", [](const CheckedResource& r,
                                                    std::vector<ContentError>& problems) {
    // rfind with start 0 can match only at the very beginning, so this is a prefix test; templates
    // and scenes elsewhere are passed over.
    if (r.kind != "scene" || r.path.rfind("Scenes/", 0) != 0) {
        return;
    }
    // A scene without "roots" counts as having an empty list and so is reported as well.
    for (const Json& root : r.doc.root().value("roots", Json::array())) {
        if (root.value("name", "") == "Start") {
            return;
        }
    }
    problems.emplace_back(r.doc.file(), SourcePos{1, 1}, "roots", "no \"Start\" marker");
});

struct CheckerRun {
    int exitCode = -1;
    std::string output;
};

// The arguments go to the shell as one string, so a test can pass several options at once.
CheckerRun RunChecker(const std::string& args) {
    std::string command = std::string(RG_BINARY_DIR) + "/tools/levelcheck " + args + " 2>&1";
    CheckerRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class LevelCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("rg-levelcheck-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    fs::path root_;
};

TEST_F(LevelCheckTest, ShippedContentHasNoProblemsAndChainsInSixLevels) {
    CheckerRun run = RunChecker(std::string("--content ") + RG_SOURCE_DIR + "/content");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The leading space matters: without it "10 problems" would match too.
    EXPECT_NE(run.output.find(" 0 problems"), std::string::npos) << run.output;
    const size_t at = run.output.find(" levels have explosives within reach");
    ASSERT_NE(at, std::string::npos) << run.output;
    // Finds the summary line from its end backwards, then steps past its prefix to the first
    // number. For "levelcheck: 7 of 9 levels have explosives within reach", stoi reads 7 and stops
    // at the space.
    const size_t from = run.output.rfind("levelcheck: ", at) + std::string("levelcheck: ").size();
    // Six is a lower bound, so further levels with such pairs do not break the test.
    EXPECT_GE(std::stoi(run.output.substr(from)), 6) << run.output;
}

TEST_F(LevelCheckTest, CountsExplosivePairsWithinReachInWorldSpace) {
    // Barrels by template and by component; the group is turned and moved as a whole, so only
    // in world space does Far come within reach of Lone (3 m; 8 m if the turn were ignored).
    Write("Scenes/Level01.json", R"({"kind": "scene", "roots": [
        {"name": "Hazards", "children": [
          {"name": "A", "template": "World/ZhaYaoTong", "position": [0, 0, 0]},
          {"name": "B", "template": "World/ExplosionGoods", "position": [3, 0, 0]},
          {"name": "Lone", "template": "World/ZhaYaoTong", "position": [13, 0, 0]}]},
        {"name": "Group", "position": [20, 0, 0], "rotation": [0, 90, 0], "children": [
          {"name": "Turned", "position": [0, 0, 4], "components": [{"type": "ZhaYaoTong"}]},
          {"name": "Far", "position": [0, 0, -4], "components": [{"type": "ExplosionGoods"}]}]}]})");
    Write("Scenes/Level02.json", R"({"kind": "scene", "roots": [
        {"name": "A", "template": "World/ZhaYaoTong", "position": [0, 0, 0]},
        {"name": "B", "template": "World/ZhaYaoTong", "position": [6, 0, 0]}]})");
    CheckerRun run = RunChecker("--content " + root_.string());
    // The two pairs are A with B (3 m) and Lone at x = 13 with Far at x = 16. Lone is 10 m from B,
    // and Turned is 8 m from Far, so neither of those counts.
    EXPECT_NE(run.output.find("Level01: 2 explosive pairs within 5 m"), std::string::npos)
        << run.output;
    // Its barrels stand 6 m apart, just out of reach, and a level without pairs gets no line of
    // its own. It still counts in the total, hence "1 of 2".
    EXPECT_EQ(run.output.find("Level02:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("levelcheck: 1 of 2 levels have explosives within reach"),
              std::string::npos)
        << run.output;
}

TEST_F(LevelCheckTest, AScenesNullValuesAreReportedNotAnAbort) {
    // The explosive count read the raw file: a null where a name was ended the checker.
    Write("Scenes/Level03.json", R"({"kind": "scene", "roots": [
        {"template": null, "name": null, "components": [{"type": null}]}]})");
    CheckerRun run = RunChecker("--part --content " + root_.string());
    // Exit code 1 means problems were found and reported; a checker that aborted would not end
    // with it.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Scenes/Level03.json:2:"), std::string::npos) << run.output;
    // The summary comes out even after a bad scene, and the level is still counted.
    EXPECT_NE(run.output.find("levelcheck: 0 of 1 levels have explosives"), std::string::npos)
        << run.output;
}

TEST_F(LevelCheckTest, ReportsEveryProblemWithFileAndPosition) {
    // Asset files get a syntax check only; a JSON file naming no kind is read by nothing.
    Write("Notes/100001.json", "{\n  \"scene\": \"Level1\"\n}");
    Write("Units/Good.json", R"({"kind": "template", "name": "Good"})");
    Write("Tuning.json", R"({"kind": "asset", "guns": {}})");
    Write("Units/Syntax.json", "{\n  \"kind\": \"template\",\n  \"name\": \"A\"\n  \"tag\": 1\n}");
    Write("Units/Field.json", R"({"kind": "template", "components": [
        {"type": "CheckSpawner", "fields": {"unit": "Units/Nobody"}}]})");
    Write("Units/Ref.json", R"({"kind": "template", "components": [
        {"type": "CheckSpawner", "fields": {"exit": "Door"}}]})");
    Write("Units/Kind.json", "{\"kind\": \"wizard\"}");
    // Resources are named without their extension, so this file and the .txt next to it claim the
    // same name.
    Write("Units/Twice.json", "{}");
    Write("Units/Twice.txt", "hello");
    Write("Music/Fine.score", "track a\npattern p\n a: C4/4\nend\nsong\n p\nend\n");
    Write("Music/Broken.score", "track a\npattern p\n a: C4/4 H4/4\nend\nsong\n p\nend\n");
    Write("Scenes/Level1.json", R"({"kind": "scene", "roots": [{"name": "Ground"},
        {"template": "Units/Good"}, {"components": [{"type": "CheckSpawner",
         "fields": {"unit": "Units/Good", "exit": "Ground"}}]}]})");
    // A sibling of root_, not a folder inside it, so that the link really leads out of the content
    // root. TearDown does not reach it, which is why it is removed right after the check.
    fs::path outside = root_.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "Secret.json") << "{}";
    fs::create_directory_symlink(outside, root_ / "Escape");

    // Part scope leaves out the demand for the files a whole game must have, such as Scenes/Start,
    // which this folder lacks.
    ContentReport report = CheckContent(root_, CheckScope::Part);
    fs::remove_all(outside);
    std::string all;
    for (const ContentError& e : report.problems) {
        all += std::string(e.what()) + "\n";
    }
    const char* expected[] = {
        "Units/Syntax.json:4:7: malformed JSON",
        "Units/Field.json:2:45: field 'unit': resource \"Units/Nobody\" does not exist",
        "Units/Ref.json:2:45: field 'exit': reference \"Door\" names no object",
        "Units/Kind.json:1:2: field 'kind': unknown resource kind \"wizard\"",
        "\"Units/Twice\" names more than one file",
        "Scenes/Level1.json:1:1: field 'roots': no \"Start\" marker",
        "Escape: symbolic link leads outside the content root",
        "Notes/100001.json:1:1: field 'kind': the file names no \"kind\"",
        "Music/Broken.score:3:10: \"H4\" is not a note",
    };
    for (const char* line : expected) {
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    }
    // The sound files must not be named at all, so a checker that complains about everything fails
    // here.
    EXPECT_EQ(all.find("Units/Good.json"), std::string::npos) << all;
    EXPECT_EQ(all.find("Music/Fine"), std::string::npos) << all;
    // Twelve files are written under root_, but the two called Twice share one name, which leaves
    // eleven names. Secret.json behind the link is not among them.
    EXPECT_EQ(report.resourcesChecked, 11u);
    EXPECT_EQ(all.find("Tuning"), std::string::npos) << all;
}

TEST_F(LevelCheckTest, AWholeGameFolderHoldsEveryFileTheGameLoadsByNameAsItsKind) {
    // The overlay F3 shows was never checked: a broken one ended the game mid-session.
    Write("UI/FpsShow.json", R"({"kind": "material", "shader": "Lit"})");
    // With no scope given the folder is checked as a whole game, which adds the files loaded by
    // name and the kind each must have.
    ContentReport report = CheckContent(root_);
    std::string all;
    for (const ContentError& e : report.problems) {
        all += std::string(e.what()) + "\n";
    }
    EXPECT_NE(all.find("the game loads \"Scenes/Start\" (a scene), and there is no such file"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("UI/FpsShow.json: field 'kind': the game loads \"UI/FpsShow\" as a "
                       "template, and it is a material file"),
              std::string::npos)
        << all;
    // The material is valid in itself, so the same folder passes as a part; both problems above
    // come from the whole-game rules alone.
    EXPECT_TRUE(CheckContent(root_, CheckScope::Part).problems.empty());
}

TEST_F(LevelCheckTest, CheckerExitsNonZeroOnProblems) {
    Write("Units/Good.json", R"({"kind": "template"})");
    Write("Units/Bad.json",
          "{\"kind\": \"template\", \"children\": [{\"template\": \"Units/None\"}]}");
    CheckerRun run = RunChecker("--part --content " + root_.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Column 36 is the opening quote of the child's "template" key, not the start of the path it
    // names.
    EXPECT_NE(run.output.find("Units/Bad.json:1:36: field 'template'"), std::string::npos)
        << run.output;
    // The file with the problem is included in the two.
    EXPECT_NE(run.output.find("2 resources checked, 1 problems"), std::string::npos) << run.output;
}

TEST_F(LevelCheckTest, BadArgumentsExitWithUsage) {
    // An unknown option and a folder that does not exist both end in exit code 2, which scripts
    // can tell from 1, the code for problems found in content.
    for (const char* args : {"--no-such-flag", "--content /no/such/folder"}) {
        SCOPED_TRACE(args);
        CheckerRun run = RunChecker(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("usage: levelcheck"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace rg
