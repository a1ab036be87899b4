#pragma once
// Holds one running state machine and starts, pauses, resumes and disposes it.
#include <memory>

#include "game/statemachine/StateMatchine.h"

namespace rg::game::StateMatchine {

class StateMatchineController {
  public:
    StateMatchineController() = default;
    StateMatchineController(const StateMatchineController&) = delete;
    StateMatchineController& operator=(const StateMatchineController&) = delete;
    ~StateMatchineController() { Dispose(); }

    /// The machine in hand, or null (shared with whoever made it).
    std::shared_ptr<StateMatchine> currentMatchine;

    /// Take `stateMatchine` as the machine in hand and start it.
    void StartMachine(std::shared_ptr<StateMatchine> stateMatchine);
    /// Resume the machine in hand, if any.
    void ResumeMachine();
    /// Pause the machine in hand, if any.
    void PauseMachine();
    /// Dispose the machine in hand, if any, and let go of it.
    void Dispose();
};

}  // namespace rg::game::StateMatchine
