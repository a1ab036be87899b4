#include "game/statemachine/StateMatchine.h"

#include "game/battle/GamePlay.h"

namespace rg::game::StateMatchine {

StateMatchine::~StateMatchine() {
    Unsubscribe();
}

void StateMatchine::Dispose() {
    Unsubscribe();
}

void StateMatchine::SwitchState(const std::string& state) {
    (void)state;
    ExitNode(currentNode);
}

void StateMatchine::EnterNode(StateNode* node) {
    if (node) {
        node->OnEnter();
    }
}

void StateMatchine::ExitNode(StateNode* node) {
    if (node) {
        node->OnEnd();
    }
}

void StateMatchine::Pause() {
    if (currentNode) {
        currentNode->OnPause();
    }
    Unsubscribe();
}

void StateMatchine::Resume() {
    if (currentNode) {
        currentNode->OnResume();
    }
    Unsubscribe();
    Subscribe();
}

void StateMatchine::Start() {
    // A second start must not double the frame steps.
    Unsubscribe();
    Subscribe();
}

void StateMatchine::Exit() {
    if (currentNode) {
        currentNode->OnEnd();
    }
    // An ended state gets no more frame steps; Start or Resume brings them back.
    Unsubscribe();
}

bool StateMatchine::subscribed() const {
    return static_cast<bool>(host_);
}

void StateMatchine::OnUpdate() {
    if (currentNode) {
        currentNode->OnUpdate();
    }
}

void StateMatchine::Subscribe() {
    GamePlay& host = GamePlay::Instance();
    host.OnGameUpdate.Add(this, &StateMatchine::OnUpdate);
    host_ = Ref<GamePlay>(&host);
}

void StateMatchine::Unsubscribe() {
    // The host may already be gone (the start scene is torn down first at shutdown).
    if (GamePlay* host = host_.get()) {
        host->OnGameUpdate.Remove(this, &StateMatchine::OnUpdate);
    }
    host_ = {};
}

}  // namespace rg::game::StateMatchine
