#pragma once
// A component that writes every hook it hears into a shared log, for tests of hook order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace rg::test {

/// The hooks heard, as "name:Hook" lines in call order.
using HookLog = std::vector<std::string>;

class Recorder : public Component {
  public:
    Recorder(HookLog& log, std::string name) : log_(&log), name_(std::move(name)) {}

    /// Called inside OnFrame after logging, to let a test act in the middle of a frame.
    std::function<void()> onFrame;
    /// Called inside OnPhysicsStep after logging.
    std::function<void()> onPhysicsStep;
    /// Called inside OnDestroy after logging.
    std::function<void()> onDestroy;
    int physicsSteps = 0;
    int frames = 0;
    double lastStepDelta = 0;  // seconds, as a physics-step hook read it

  protected:
    void OnCreate() override { Write("Create"); }
    void OnEnable() override { Write("Enable"); }
    void OnDisable() override { Write("Disable"); }
    void OnFirstFrame() override { Write("FirstFrame"); }
    void OnPhysicsStep() override {
        ++physicsSteps;
        lastStepDelta = engine().time().Delta();
        Write("PhysicsStep");
        if (onPhysicsStep) {
            onPhysicsStep();
        }
    }
    void OnFrame() override {
        ++frames;
        Write("Frame");
        if (onFrame) {
            onFrame();
        }
    }
    void OnAfterFrame() override { Write("AfterFrame"); }
    void OnDestroy() override {
        Write("Destroy");
        if (onDestroy) {
            onDestroy();
        }
    }

  private:
    void Write(const char* hook) { log_->push_back(name_ + ":" + hook); }
    HookLog* log_;
    std::string name_;
};

}  // namespace rg::test
