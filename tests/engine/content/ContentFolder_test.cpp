/*
 * Checks how the content folder is chosen: ContentFolderCandidates derives an ordered list from
 * the executable's path, and FindContentFolder takes a chosen folder or else the first candidate
 * that exists. The fixture gives each case an empty scratch tree, so a case decides which folders
 * exist by creating them.
 */
#include "engine/content/ContentFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace rg {
namespace {

namespace fs = std::filesystem;

// An install tree in a scratch folder: <root>/games/railguard, and the content beside it only
// when a case asks for it.
class ContentFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's tree.
        root_ = fs::temp_directory_path() / ("rg-content-folder-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "games");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path Installed() const { return root_ / "share" / "railguard" / "content"; }
    fs::path root_;
};

TEST_F(ContentFolderTest, InstalledContentBesideTheExecutableComesFirst) {
    const auto folders = ContentFolderCandidates(root_ / "games" / "railguard");
    ASSERT_EQ(folders.size(), 2u);
    // From root/games/railguard the path goes up past the program and its folder, then down into
    // share/railguard/content. Nothing has been created there: candidates are listed whether they
    // exist or not.
    EXPECT_EQ(folders[0], Installed());
    EXPECT_EQ(folders[1], fs::path(RG_DEFAULT_CONTENT_DIR).lexically_normal());
    // The same from bin/ or from a path with a "." in it.
    EXPECT_EQ(ContentFolderCandidates(root_ / "bin" / "." / "railguard")[0], Installed());
}

TEST_F(ContentFolderTest, PicksTheFirstFolderThatExistsUnlessOneIsChosen) {
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    const std::vector<fs::path> candidates{Installed(), elsewhere};
    // An empty first argument means no folder was chosen; the installed one does not exist yet, so
    // the second wins.
    EXPECT_EQ(FindContentFolder({}, candidates), elsewhere);
    fs::create_directories(Installed());
    EXPECT_EQ(FindContentFolder({}, candidates), Installed());
    // A chosen folder is returned even though it was never created.
    EXPECT_EQ(FindContentFolder(root_ / "mine", candidates), root_ / "mine");
}

TEST_F(ContentFolderTest, NoFolderNamesEveryFolderTriedAndTheFlag) {
    // A regular file at a candidate's path must not count as a folder.
    const fs::path file = root_ / "a-file";
    { std::ofstream(file) << "not a folder"; }
    try {
        FindContentFolder({}, {Installed(), file});
        FAIL() << "no folder exists";
    } catch (const ContentFolderMissing& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(Installed().string()), std::string::npos) << message;
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("--content"), std::string::npos) << message;
    }
}

TEST(RunningExecutableTest, IsThisTestProgram) {
    EXPECT_EQ(RunningExecutable().filename(), "test_engine_content");
}

}  // namespace
}  // namespace rg
