#pragma once

namespace rg::game::Battle {

/// A scripted sequence started once and then left to run on the routine host.
class IRunProgress {
  public:
    virtual ~IRunProgress() = default;
    /// Start the sequence.
    virtual void Run() = 0;
    /// Release; the sequences hold nothing.
    virtual void Dispose() {}
};

}  // namespace rg::game::Battle
