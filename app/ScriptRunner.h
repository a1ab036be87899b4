#pragma once
// Plays a script's steps, one or more per frame, before the input system reads its queue: waits
// count frames, conditions are tested on the state the previous frames left, clicks are a press
// and a release on the button's centre, and snapshots are written as one JSON line each.
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/BotFinger.h"
#include "app/BotSkill.h"
#include "app/HazardView.h"
#include "app/Script.h"
#include "engine/core/FrameSystem.h"
#include "engine/platform/Input.h"

namespace rg {
class VirtualPad;
}  // namespace rg

namespace rg {
class Engine;
}  // namespace rg

namespace rg::app {

class AutoplayBot;

class ScriptRunner : public FrameSystem {
  public:
    /// Frames an aim step drags at most before it gives up on settling.
    static constexpr long kAimFrames = 180;

    /// Run `script` on `engine` (which holds the input system), writing snapshots to `out`; its
    /// autoplay steps play with `skill`, their hand's spread drawn from `seed`.
    ScriptRunner(Engine& engine, Script script, std::ostream& out, const BotSkill& skill = {},
                 uint64_t seed = 1);
    ~ScriptRunner() override;

    int order() const override { return -150; }  // before the input system applies its queue
    void BeginFrame(const Time& time) override;

    /// Return whether the run has ended (every step done, or one failed).
    bool finished() const { return exitCode_.has_value(); }
    /// Return 0 when every step ran, 1 when a step failed.
    int exitCode() const { return exitCode_.value_or(0); }

  private:
    /// Run the current step for this frame; true when it is done.
    bool RunStep(const ScriptStep& step, const Time& time);
    bool Holds(const ScriptCondition& condition) const;
    bool Click(const std::string& name, const Time& time);
    bool Aim(const Time& time);
    void AddPigs(int count);
    /// Move the virtual pad's control as `step` says, attaching the pad on first use.
    bool Pad(const ScriptStep& step);
    /// Return the hazard of `kind` in the open that would take out the most enemies (no hazard
    /// and 0 enemies when there is none).
    view::HazardShot BestHazard(ScriptStep::AimAt kind) const;
    void Fail(const ScriptStep& step, const std::string& why);

    Engine& engine_;
    Script script_;
    std::ostream& out_;
    BotFinger finger_;
    BotSkill skill_;
    uint64_t seed_;
    std::unique_ptr<AutoplayBot> bot_;
    std::unique_ptr<VirtualPad> pad_;
    std::vector<Key> keyUps_;  // keys a key step pressed, let go on the next frame
    std::stringstream botLines_;
    size_t next_ = 0;
    bool stepBegun_ = false;
    uint64_t stepFrame_ = 0;  // the frame the current step began in
    std::optional<int> exitCode_;
};

}  // namespace rg::app
