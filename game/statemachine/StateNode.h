#pragma once
// One state of a state machine. Every hook does nothing here; states override what they need.

namespace rg::game::StateMatchine {

class StateMatchine;

class StateNode {
  public:
    virtual ~StateNode() = default;

    /// Called once when the machine that holds the state is set up.
    virtual void OnInit(StateMatchine& stateMachine) { (void)stateMachine; }
    /// Called when the state is left or its machine exits.
    virtual void OnEnd() {}
    /// Called when its machine pauses while the state is current.
    virtual void OnPause() {}
    /// Called when its machine resumes while the state is current.
    virtual void OnResume() {}
    /// Called once a frame while the state is current and its machine runs.
    virtual void OnUpdate() {}
    /// Called when the state is entered.
    virtual void OnEnter() {}
};

}  // namespace rg::game::StateMatchine
