#pragma once
// Runs the game executable on a script in a fresh folder and reads back its exit code, its
// output and its snapshots, one JSON object per snapshot step.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/content/JsonDocument.h"

namespace rg::test {

/// What one run of the executable left.
struct GameRun {
    int exitCode = -1;
    std::string output;                 // stdout and stderr together
    std::map<std::string, Json> shots;  // snapshots by label
    std::vector<std::string> labels;    // in the order they were taken
    std::filesystem::path saveDir;
};

class ScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// GameRun `railguard --headless --script` on `script` (a JSON text) with a save folder of
    /// this test; `extra` goes on the command line.
    GameRun RunScript(const std::string& script, const std::string& extra = "");
    /// GameRun the executable with `arguments` (the save folder of this test is added).
    GameRun RunGame(const std::string& arguments);
    /// Return the save file this test's runs wrote, parsed (an empty object without one).
    Json SavedValues() const;
    /// Copy the content into this test's folder and build the small test levels of
    /// tests/scenario/levels into the copy (CarArrival as level 100001, TrapLine as 100002,
    /// HiddenWalker as 100003), so runs on them stay the same however the campaign's levels
    /// change. Pass the result to the game with `--content`.
    std::filesystem::path ContentWithTestLevels();

    std::filesystem::path dir_;
};

}  // namespace rg::test
