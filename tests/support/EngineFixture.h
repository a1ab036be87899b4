#pragma once
// A fresh engine per test, stepped on the fixed headless clock.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

namespace rg::test {

class EngineTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { engine_ = std::make_unique<Engine>(EngineSettings{.seed = 1}); }
    void TearDown() override { engine_.reset(); }
    /// Replace the engine with a fresh one (for tables of cases that each need a clean engine).
    void Restart() {
        engine_.reset();
        SetUp();
    }

    Engine& engine() { return *engine_; }
    /// Run `n` frames of the fixed clock.
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            engine_->Frame(dt);
        }
    }

    std::unique_ptr<Engine> engine_;
};

}  // namespace rg::test
