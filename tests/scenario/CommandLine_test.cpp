// Option values the parser used to let through or describe poorly: each is a usage error (exit
// 2) that says what is wanted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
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
        {"--seed -1 --frames 1", "must be a whole number of 0 or more"},
        // The message printed a 1.79e308 range.
        {"--frames 0", "must be a whole number of 1 or more"},
        {"--levels -2 --frames 1", "must be a whole number of 0 or more"},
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

}  // namespace
}  // namespace rg::test
