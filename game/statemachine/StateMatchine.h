#pragma once
// A small state machine stepped by the game's shared per-frame event (reached through
// GameUpdateLink). It holds its states and a
// current one; it never picks a state by itself: whoever drives it sets `currentNode`.
//
// Start and Resume subscribe the machine to the frame event; Pause, Exit and Dispose end the
// subscription. A machine is
// subscribed at most once however often it is started or resumed, and destroying it disposes it,
// so no frame event ever reaches a machine that is gone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Multicast.h"
#include "game/statemachine/StateNode.h"

namespace rg {
class Component;
}  // namespace rg

namespace rg::game::StateMatchine {

class StateMatchine {
  public:
    StateMatchine() = default;
    StateMatchine(const StateMatchine&) = delete;
    StateMatchine& operator=(const StateMatchine&) = delete;
    virtual ~StateMatchine();

    /// The machine's states, in the order they were added.
    std::vector<std::unique_ptr<StateNode>> stateNodes;
    /// The state that receives the frame steps, or null. The machine never changes it.
    StateNode* currentNode = nullptr;

    /// End the frame subscription.
    virtual void Dispose();
    /// Set the machine up (nothing in the plain machine).
    virtual void Init() {}
    /// Leave the current state. The name is not looked at: no state is entered and the current
    /// state stays what it was.
    virtual void SwitchState(const std::string& state);
    /// Enter `node`, when there is one.
    virtual void EnterNode(StateNode* node);
    /// Leave `node`, when there is one.
    virtual void ExitNode(StateNode* node);

    /// Pause the current state and stop the frame steps.
    void Pause();
    /// Resume the current state and the frame steps.
    void Resume();
    /// Start the frame steps.
    void Start();
    /// End the current state and stop the frame steps.
    void Exit();

    /// Return whether the machine receives the frame event.
    bool subscribed() const;

  private:
    void OnUpdate();
    void Subscribe();
    void Unsubscribe();

    Ref<Component> host_;           // the frame event's owner while subscribed
    Multicast<>* event_ = nullptr;  // its frame event, alive while host_ is
};

}  // namespace rg::game::StateMatchine
