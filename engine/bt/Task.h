#pragma once
// A leaf of a behaviour tree: one of the game's tasks. The runtime calls its hooks:
//   OnStart        once when a run of the task begins, just before its first OnTick.
//   OnTick         once per tree tick while the run lasts (frame step 4); Success or Failure
//                  ends the run at once, Running keeps it going into the next frame.
//   OnEnd          once when the run ends: after the OnTick that finished it, or when the tree
//                  is disabled, replaced or destroyed, or an enclosing node ends it.
//   OnPhysicsStep  once per physics step (frame step 3), only while a run is in progress.
//   OnAfterFrame   once per frame after routines and timers (frame step 6), only while a run is
//                  in progress.
// A task object lives as long as its tree: fields keep their values from one run to the next.
#include <string>

#include "engine/core/Time.h"

namespace rg {

class BehaviorTree;
class GameObject;

/// What a tick of a node reports.
enum class TaskStatus { Success, Failure, Running };

/// Return "Success", "Failure" or "Running".
const char* ToString(TaskStatus status);

class Task {
  public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    /// Return whether a run of this task is in progress.
    bool running() const { return running_; }
    /// Return the type name the task registry knows this task by.
    const std::string& typeName() const { return typeName_; }

    /// Handle the start of a run.
    virtual void OnStart() {}
    /// Handle one tick of the run and return how it stands.
    virtual TaskStatus OnTick() = 0;
    /// Handle the end of a run, however it ended.
    virtual void OnEnd() {}
    /// Handle one physics step while a run is in progress.
    virtual void OnPhysicsStep() {}
    /// Handle the end of a frame while a run is in progress.
    virtual void OnAfterFrame() {}

  protected:
    /// Return the tree component running this task.
    BehaviorTree& tree() const { return *tree_; }
    /// Return the object the tree component is on.
    GameObject& owner() const;
    /// Return the frame clock; inside OnPhysicsStep its Delta() reads the step length.
    const Time& time() const;
    /// Return the frame time of the hook being run, in seconds of scaled time.
    double deltaTime() const { return time().Delta(); }

  private:
    friend class TaskNode;
    friend class TreeInstance;
    friend class TaskTypeInfo;

    BehaviorTree* tree_ = nullptr;  // the component owns the tree that owns this task
    std::string typeName_;
    bool running_ = false;
};

}  // namespace rg
