#include "game/statemachine/StateMatchine.h"

#include "engine/core/Engine.h"
#include "game/core/GameUpdateLink.h"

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
    const GameUpdateLink* link = GameUpdateLink::Of(Engine::Current());
    if (!link || !link->source) {
        return;
    }
    const GameUpdateSource host = link->source();
    host.event->Add(this, &StateMatchine::OnUpdate);
    host_ = host.owner;
    event_ = host.event;
}

void StateMatchine::Unsubscribe() {
    // The host may already be gone (the start scene is torn down first at shutdown).
    if (host_.get()) {
        event_->Remove(this, &StateMatchine::OnUpdate);
    }
    host_ = {};
    event_ = nullptr;
}

}  // namespace rg::game::StateMatchine
