#pragma once
// The runnable nodes of a tree instance (internal to engine/bt). Every node follows one rule:
// a run starts at the first tick that finds the node idle and ends when a tick returns Success or
// Failure, or when Halt ends it early. Halt ends the node's running children, so every task
// that started hears its end exactly once.
//
// A hook may disable or replace the tree while the tree is being ticked. The instance then halts
// at once and moves its epoch on; every node checks the epoch after ticking a child and, when it
// moved, returns without touching its own state (Halt has already reset it).
#include <memory>
#include <vector>

#include "engine/bt/BehaviorTreeAsset.h"
#include "engine/bt/Task.h"

namespace rg {

class TreeInstance;

class TreeNode {
  public:
    virtual ~TreeNode() = default;
    /// Tick the node once; starts a run when the node is idle.
    virtual TaskStatus Tick(TreeInstance& tree) = 0;
    /// End a run in progress (and the runs of running children); idle nodes do nothing.
    virtual void Halt() = 0;
    /// Return whether a run is in progress.
    virtual bool running() const = 0;
};

/// Sequence and selector: children in order, resuming at the running one.
class OrderedNode : public TreeNode {
  public:
    OrderedNode(std::vector<std::unique_ptr<TreeNode>> children, bool selector)
        : children_(std::move(children)), selector_(selector) {}
    TaskStatus Tick(TreeInstance& tree) override;
    void Halt() override;
    bool running() const override { return running_; }

  private:
    std::vector<std::unique_ptr<TreeNode>> children_;
    bool selector_;  // a selector stops at the first success, a sequence at the first failure
    size_t index_ = 0;
    bool running_ = false;
};

/// Parallel: ticks every unfinished child each tick.
class ParallelNode : public TreeNode {
  public:
    ParallelNode(std::vector<std::unique_ptr<TreeNode>> children, ParallelPolicy policy)
        : children_(std::move(children)), policy_(policy), results_(children_.size()) {}
    TaskStatus Tick(TreeInstance& tree) override;
    void Halt() override;
    bool running() const override { return running_; }

  private:
    TaskStatus Finish(TaskStatus result);

    std::vector<std::unique_ptr<TreeNode>> children_;
    ParallelPolicy policy_;
    std::vector<TaskStatus> results_;  // Running until a child finishes in this run
    bool running_ = false;
};

/// Repeater: runs its child `count` times (or forever), one run at most per tick, then succeeds.
class RepeaterNode : public TreeNode {
  public:
    RepeaterNode(std::unique_ptr<TreeNode> child, int count, bool forever)
        : child_(std::move(child)), count_(count), forever_(forever) {}
    TaskStatus Tick(TreeInstance& tree) override;
    void Halt() override;
    bool running() const override { return running_; }

  private:
    std::unique_ptr<TreeNode> child_;
    int count_;
    bool forever_;
    int done_ = 0;
    bool running_ = false;
};

/// Inverter: swaps Success and Failure of its child.
class InverterNode : public TreeNode {
  public:
    explicit InverterNode(std::unique_ptr<TreeNode> child) : child_(std::move(child)) {}
    TaskStatus Tick(TreeInstance& tree) override;
    void Halt() override { child_->Halt(); }
    bool running() const override { return child_->running(); }

  private:
    std::unique_ptr<TreeNode> child_;
};

/// Wait: Running until `seconds` of scaled time have passed since its run began.
class WaitNode : public TreeNode {
  public:
    explicit WaitNode(double seconds) : seconds_(seconds) {}
    TaskStatus Tick(TreeInstance& tree) override;
    void Halt() override { running_ = false; }
    bool running() const override { return running_; }

  private:
    double seconds_;
    double elapsed_ = 0;
    bool running_ = false;
};

/// A leaf that runs one task object.
class TaskNode : public TreeNode {
  public:
    explicit TaskNode(Task& task) : task_(&task) {}
    TaskStatus Tick(TreeInstance& tree) override;
    void Halt() override;
    bool running() const override { return task_->running_; }

  private:
    Task* task_;  // owned by the tree instance
};

}  // namespace rg
