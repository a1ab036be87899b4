/*
 * Runs the built layercheck tool as a child process on a small source tree and compares its exit
 * code and printed text with what that tree should give. The fixture writes a clean tree into a
 * temporary folder before each test and deletes it afterwards. One test checks the tree as it
 * stands, one plants faults in it one at a time and undoes each, and one takes away the order
 * file. The tool is seen only through its output, so a change to the wording of its messages has
 * to be made here too.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rg {
namespace {

namespace fs = std::filesystem;

struct CheckRun {
    int exitCode = -1;
    std::string output;
};

// The 2>&1 in the command folds error output into the same pipe, so a test can search one string
// for a message whichever stream it was printed on.
CheckRun RunLayerCheck(const fs::path& root) {
    const std::string command =
        std::string(RG_BINARY_DIR) + "/tools/layercheck --root " + root.string() + " 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    // Reads until fread returns 0, at the end of the output; a short block is appended by its own
    // length n, since the buffer has no terminating zero.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    // pclose returns a wait status, not the exit code itself, so it has to be unpacked; anything
    // but a normal exit becomes -1, which matches none of the codes expected below.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A small tree of three layers: base, world, flow; each folder includes only downward.
class LayerCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id plus test name keeps tests that run at the same time in separate folders.
        root_ = fs::temp_directory_path() /
                ("rg-layercheck-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // The second entry runs on over an indented line, so the clean tree also covers an entry
        // longer than one line.
        Write("game/LAYERS.md",
              "# Layers\n\n1. `base/` - words\n2. `world/` - things\n"
              "   that fight\n3. `flow/` - the battle\n");
        Write("game/base/Kind.h", "#pragma once\n");
        Write("game/world/Unit.h", "#pragma once\n#include \"game/base/Kind.h\"\n");
        Write("game/world/Unit.cpp", "#include \"game/world/Unit.h\"\n#include <vector>\n");
        Write("game/flow/Battle.cpp",
              "#include \"game/world/Unit.h\"\n#include \"game/base/Kind.h\"\n");
        Write("engine/Core.h", "#pragma once\n#include <string>\n");
    }
    void TearDown() override { fs::remove_all(root_); }
    // Replaces the whole file if it exists. The stream is a temporary that closes at the end of
    // the statement, so the text is on disk before the tool starts.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    fs::path root_;
};

TEST_F(LayerCheckTest, DownwardIncludesPass) {
    const CheckRun run = RunLayerCheck(root_);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The five are Kind.h, Unit.h, Unit.cpp, Battle.cpp and Core.h; LAYERS.md is not counted.
    EXPECT_NE(run.output.find("5 files, 3 layers"), std::string::npos) << run.output;
}

// Each case plants one fault in the clean tree; the check must exit 1 and name it.
TEST_F(LayerCheckTest, EachPlantedFaultFailsNamingFileAndInclude) {
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        // Searched for as a part of the output, so it may stop in the middle of a message.
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"upward include", "game/world/Unit.cpp",
         "#include \"game/world/Unit.h\"\n\n#include \"game/flow/Battle.h\"\n",
         "game/world/Unit.cpp:3: #include \"game/flow/Battle.h\"  (world/ is layer 2, flow/ is "
         "layer 3 above it"},
        {"upward include from a subfolder", "game/base/deep/Name.h",
         "#pragma once\n#  include <game/world/Unit.h>\n",
         "game/base/deep/Name.h:2: #  include <game/world/Unit.h>  (base/ is layer 1"},
        {"relative upward include", "game/base/Words.h", "#include \"../flow/Battle.h\"\n",
         "game/base/Words.h:1: #include \"../flow/Battle.h\"  (base/ is layer 1, flow/ is layer 3"},
        {"engine includes game", "engine/Core.h", "#pragma once\n#include \"game/base/Kind.h\"\n",
         "engine/Core.h:2: #include \"game/base/Kind.h\"  (engine/ never includes game/)"},
        {"folder without a layer", "game/extra/Thing.h", "#pragma once\n",
         "game/extra/Thing.h: game/extra/ has no layer in game/LAYERS.md"},
        {"include of a folder without a layer", "game/flow/Run.cpp",
         "#include \"game/nowhere/X.h\"\n", "(game/nowhere/ has no layer in game/LAYERS.md)"},
        {"layers out of number", "game/LAYERS.md", "1. `base/` x\n3. `world/` y\n4. `flow/` z\n",
         "game/LAYERS.md:2: layer 3 follows layer 1"},
        {"listed folder missing", "game/LAYERS.md",
         "1. `base/` x\n2. `world/` y\n3. `flow/` z\n4. `gone/` w\n",
         "game/LAYERS.md: lists game/gone/, which is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root_ / c.path;
        // Noted before the fault is written, because it decides the undoing: an existing file gets
        // its old text back, a new one is deleted.
        const bool existed = fs::exists(file);
        std::string before;
        if (existed) {
            std::ifstream in(file);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        Write(c.path, c.text);
        fs::create_directories(root_ / "game/flow");
        // Gives the planted upward includes a real file to point at, so it is the layer order they
        // break and not a missing header.
        if (!fs::exists(root_ / "game/flow/Battle.h")) {
            Write("game/flow/Battle.h", "#pragma once\n");
        }
        const CheckRun run = RunLayerCheck(root_);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        if (existed) {
            Write(c.path, before);
        } else {
            fs::remove(file);
        }
        fs::remove(root_ / "game/flow/Battle.h");
        // Removing a planted file leaves its new folder behind. An empty game/extra would still be
        // a folder without a layer when the next case runs.
        fs::remove_all(root_ / "game/extra");
        fs::remove_all(root_ / "game/base/deep");
    }
}

TEST_F(LayerCheckTest, MissingOrderFileFails) {
    fs::remove(root_ / "game/LAYERS.md");
    const CheckRun run = RunLayerCheck(root_);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("game/LAYERS.md: cannot be read"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace rg
