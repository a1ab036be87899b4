// The README's pictures are what the game draws: scripts/pictures.sh takes every one of them
// again into a scratch folder, and each must match its committed file within a small tolerance
// (a few channel steps a pixel, a sliver of differing pixels, for what llvmpipe and the wall-clock
// frame-rate figures may vary). RG_PICTURES_DIR=DIR compares the pictures already in DIR instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/PngImage.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;

constexpr int kChannelTolerance = 24;        // of 255
constexpr double kDifferingFraction = 0.01;  // of the picture's pixels

// The pictures the README shows (its <img> elements), by file name.
std::set<std::string> ReadmePictures() {
    std::ifstream in(fs::path(RG_SOURCE_DIR) / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    std::set<std::string> names;
    const std::regex picture(R"re(<img src="docs/screenshots/([^"/]+\.png)")re");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// The share of pixels differing by more than the tolerance in some channel (1 when the sizes
// differ or a picture is missing).
double DifferingFraction(const PngImage& a, const PngImage& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
        return 1;
    }
    size_t differing = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        }
        differing += worst > kChannelTolerance ? 1 : 0;
    }
    return double(differing) / double(a.rgb.size() / 3);
}

class PicturesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (const char* dir = std::getenv("RG_PICTURES_DIR")) {
            dir_ = dir;
            return;
        }
        dir_ = fs::temp_directory_path() / ("rg-pictures-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        const std::string command = "RG_GAME=" + std::string(RG_BINARY_DIR) + "/app/railguard " +
                                    "RG_UI_TESTS=" + std::string(RG_BINARY_DIR) +
                                    "/tests/test_game_ui " + std::string(RG_SOURCE_DIR) +
                                    "/scripts/pictures.sh " + dir_.string() + " >/dev/null";
        status_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() {
        if (!std::getenv("RG_PICTURES_DIR")) {
            fs::remove_all(dir_);
        }
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs a display (./run-tests starts one)";
        }
    }
    static inline fs::path dir_;
    static inline int status_ = 0;
};

TEST_F(PicturesTest, EveryReadmePictureMatchesWhatItsScriptDraws) {
    EXPECT_EQ(status_, 0) << "scripts/pictures.sh failed";
    const std::set<std::string> shown = ReadmePictures();
    ASSERT_FALSE(shown.empty());
    for (const std::string& name : shown) {
        SCOPED_TRACE(name);
        if (!fs::exists(dir_ / name)) {
            ADD_FAILURE() << "no script takes it: add docs/screenshots/scripts/"
                          << fs::path(name).stem().string() << ".json";
            continue;
        }
        const double fraction = DifferingFraction(
            PngImage::Read((dir_ / name).string()),
            PngImage::Read(std::string(RG_SOURCE_DIR) + "/docs/screenshots/" + name));
        if (fraction > kDifferingFraction) {
            // Kept beside the build, to look at after the scratch folder has gone.
            const fs::path kept = fs::path(RG_BINARY_DIR) / "pictures-differing";
            fs::create_directories(kept);
            fs::copy_file(dir_ / name, kept / name, fs::copy_options::overwrite_existing);
        }
        EXPECT_LE(fraction, kDifferingFraction)
            << "docs/screenshots/" << name << " differs from what its script draws on "
            << fraction * 100 << " % of its pixels (what it drew: " << RG_BINARY_DIR
            << "/pictures-differing/" << name << "); take the pictures again with "
            << "scripts/pictures.sh";
    }
}

}  // namespace
}  // namespace rg::test
