// Option values the parser used to let through or describe poorly: each is a usage error (exit
// 2) that says what is wanted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace rg::test {
namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome RunGameWith(const std::string& arguments) {
    Outcome out;
    const std::string cmd =
        std::string(RG_BINARY_DIR) + "/app/railguard --headless " + arguments + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        out.output += buffer;
    }
    const int status = pipe ? pclose(pipe) : -1;
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(CommandLineTest, BadValuesAreUsageErrorsThatSayWhatIsWanted) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const Case cases[] = {
        // NaN passed the range check, and game time never advanced.
        {"--fps nan --frames 1", "frames per second from 1 to 1000"},
        {"--fps inf --frames 1", "frames per second from 1 to 1000"},
        // An empty folder meant the real default save folder.
        {"--save-dir '' --frames 1", "--save-dir: must not be empty"},
        // -1 wrapped to 18446744073709551615.
        {"--seed -1 --frames 1", "must be a whole number from 0 to 18446744073709551615"},
        // The message printed a 1.79e308 range.
        {"--frames 0", "must be a whole number of 1 or more"},
        {"--levels -2 --autoplay --frames 1", "must be a whole number of 1 or more"},
        // 0 meant "never stop", undocumented.
        {"--levels 0 --autoplay --frames 1", "must be a whole number of 1 or more"},
        // Ignored without the option they belong to.
        {"--levels 2 --frames 1", "--levels requires --autoplay"},
        {"--snapshots out.jsonl --frames 1", "--snapshots requires --script"},
        // Cut silently to 64 bits.
        {"--seed 18446744073709551616 --frames 1", "from 0 to 18446744073709551615"},
        {"--seed +5 --frames 1", "from 0 to 18446744073709551615"},
        // Each ran on with "Save not written" at every save.
        {"--save-dir /dev/null --frames 1", "--save-dir: must be a folder"},
        {"--save-dir " RG_BINARY_DIR "/CMakeCache.txt --frames 1", "--save-dir: must be a folder"},
        {"--save-dir /dev/null/sub --frames 1", "--save-dir: must be a folder"},
        {"--save-dir /proc/self --frames 1", "a folder the game can write in"},
        {"--bot-skill wizard --autoplay --frames 1", "must be novice, casual or expert"},
        {"--content '' --frames 1", "must not be empty"},
        {"--content /no/such/folder --frames 1", "Directory does not exist"},
        {"--render-scale 0.25 --frames 1", "share of the window from 0.5 to 1"},
        {"--render-scale nan --frames 1", "share of the window from 0.5 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = RunGameWith(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Usage: railguard"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("1.79"), std::string::npos) << run.output;
    }
}

TEST(CommandLineTest, ScriptsAreReadOnlyFromRegularFilesAndTakeAny64BitSeed) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rg-cli-script-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    const auto script = [&](const std::string& name, const std::string& seed) {
        std::ofstream(dir / name) << R"({"seed": )" << seed << R"(, "steps": []})";
        return (dir / name).string();
    };
    struct Case {
        std::string file;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        // The start blocked on the FIFO for good.
        {(dir / "fifo.json").string(), 2, "cannot read the script file: it is a FIFO"},
        {dir.string(), 2, "cannot read the script file: it is a folder"},
        {"/dev/zero", 2, "it is a device"},
        // 2^63 and above was refused as "must be ... 0 or more".
        {script("top.json", "18446744073709551615"), 0, "seed 18446744073709551615"},
        {script("half.json", "9223372036854775808"), 0, "seed 9223372036854775808"},
        {script("past.json", "18446744073709551616"), 2, "from 0 to 18446744073709551615"},
        {script("minus.json", "-1"), 2, "from 0 to 18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome run =
            RunGameWith("--script " + c.file + " --save-dir " + (dir / "save").string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rg::test
