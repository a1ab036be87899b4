#pragma once
// A runnable tree built from an asset for one tree component: its nodes and its task objects.
// The tasks live as long as the instance, so their fields carry over from run to run.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bt/BehaviorTreeAsset.h"
#include "engine/bt/Task.h"

namespace rg {

class BehaviorTree;
class TreeNode;

class TreeInstance {
  public:
    /// Build the nodes and tasks of `asset` for `component`.
    TreeInstance(std::shared_ptr<const BehaviorTreeAsset> asset, BehaviorTree& component);
    ~TreeInstance();
    TreeInstance(const TreeInstance&) = delete;
    TreeInstance& operator=(const TreeInstance&) = delete;

    /// Tick the root once (starting a new run when it is idle) and return its status.
    TaskStatus Tick();
    /// End the run in progress: every running task's OnEnd runs once.
    void Halt();
    /// Call OnPhysicsStep of each running task, in tree order.
    void PhysicsStep();
    /// Call OnAfterFrame of each running task, in tree order.
    void AfterFrame();

    /// Return whether a run of the root is in progress.
    bool running() const;
    /// Return the asset this instance was built from.
    const BehaviorTreeAsset& asset() const { return *asset_; }
    /// Return the tasks in tree order (depth first).
    const std::vector<std::unique_ptr<Task>>& tasks() const { return tasks_; }
    /// Return a number that moves on whenever the tree is halted.
    uint64_t epoch() const { return epoch_; }
    /// Return the scaled frame time of the frame being ticked, in seconds.
    double deltaTime() const;

  private:
    std::unique_ptr<TreeNode> Build(const BehaviorNodeDef& def, BehaviorTree& component);

    std::shared_ptr<const BehaviorTreeAsset> asset_;
    BehaviorTree* component_;  // owns this instance
    std::vector<std::unique_ptr<Task>> tasks_;
    std::unique_ptr<TreeNode> root_;
    uint64_t epoch_ = 0;
};

}  // namespace rg
