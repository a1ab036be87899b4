/*
 * Builds a private directory and engine for each test and takes both down afterwards. Files belong
 * under root_/content; a test may put others beside that folder to have something outside the
 * content root.
 */
#pragma once
// A fresh engine with a resource service over a temporary content root that each test fills.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Resources.h"
#include "support/EngineFixture.h"

namespace rg::test {

class ContentTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and test name keep test processes running side by side out of each other's
        // files.
        std::string name = std::string("rg-content-") + std::to_string(getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content");
        resources_ = &engine().AddSystem(std::make_unique<Resources>(root_ / "content"));
    }
    void TearDown() override {
        // The engine goes first, so the files outlast the service that reads them.
        EngineTest::TearDown();
        std::filesystem::remove_all(root_);
    }

    /// Write content/<path> (path with extension).
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = root_ / "content" / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so a load right after sees the
        // whole text. An existing file is replaced.
        std::ofstream(file) << text;
    }
    Resources& resources() { return *resources_; }

    std::filesystem::path root_;
    // Not owned: the engine was handed the unique_ptr.
    Resources* resources_ = nullptr;
};

}  // namespace rg::test
