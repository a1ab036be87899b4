/*
 * Forwards start, resume, pause and dispose to the machine it holds, doing nothing when there is
 * none.
 */
#include "game/statemachine/StateMatchineController.h"

namespace rg::game::StateMatchine {

void StateMatchineController::StartMachine(std::shared_ptr<StateMatchine> stateMatchine) {
    currentMatchine = std::move(stateMatchine);
    if (currentMatchine) {
        currentMatchine->Start();
    }
}

void StateMatchineController::ResumeMachine() {
    if (currentMatchine) {
        currentMatchine->Resume();
    }
}

void StateMatchineController::PauseMachine() {
    if (currentMatchine) {
        currentMatchine->Pause();
    }
}

void StateMatchineController::Dispose() {
    if (currentMatchine) {
        currentMatchine->Dispose();
    }
    // Disposing comes before the release because another holder may keep the machine alive and
    // still subscribed.
    currentMatchine.reset();
}

}  // namespace rg::game::StateMatchine
