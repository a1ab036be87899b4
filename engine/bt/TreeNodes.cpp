/*
 * Implements how each kind of node advances, finishes and is halted. A tick enters at the root and
 * descends to task and wait leaves, and the statuses travel back up, where each parent decides
 * whether to go on, finish or stay running. Nodes keep their progress between ticks, so a run can
 * span many frames. Ticking and halting may nest, because a task hook can halt the tree from below
 * the nodes being ticked.
 */
#include "engine/bt/TreeNodes.h"

#include "engine/bt/TreeInstance.h"

namespace rg {

TaskStatus OrderedNode::Tick(TreeInstance& tree) {
    const uint64_t epoch = tree.epoch();
    if (!running_) {
        index_ = 0;
        running_ = true;
    }
    // A sequence goes on past successes, a selector past failures.
    const TaskStatus goOn = selector_ ? TaskStatus::Failure : TaskStatus::Success;
    // The index survives a Running result, so the next tick resumes there without ticking earlier
    // children again. If child 0 succeeds and child 1 is running, a sequence next starts at child
    // 1. With no children, a sequence succeeds and a selector fails at once.
    for (; index_ < children_.size(); ++index_) {
        TaskStatus status = children_[index_]->Tick(tree);
        if (tree.epoch() != epoch) {
            return TaskStatus::Failure;
        }
        if (status != goOn) {
            if (status != TaskStatus::Running) {
                running_ = false;
            }
            return status;
        }
    }
    running_ = false;
    return goOn;
}

void OrderedNode::Halt() {
    if (!running_) {
        return;
    }
    running_ = false;
    if (index_ < children_.size()) {
        children_[index_]->Halt();
    }
}

TaskStatus ParallelNode::Tick(TreeInstance& tree) {
    const uint64_t epoch = tree.epoch();
    if (!running_) {
        running_ = true;
        std::fill(results_.begin(), results_.end(), TaskStatus::Running);
    }
    // The decisive status ends the run early. Under All, results of Success, Running, Failure fail
    // at the third child, and the second is halted.
    const TaskStatus decisive =
        policy_ == ParallelPolicy::All ? TaskStatus::Failure : TaskStatus::Success;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (results_[i] != TaskStatus::Running) {
            continue;
        }
        results_[i] = children_[i]->Tick(tree);
        if (tree.epoch() != epoch) {
            return TaskStatus::Failure;
        }
        if (results_[i] == decisive) {
            return Finish(decisive);
        }
    }
    for (TaskStatus r : results_) {
        if (r == TaskStatus::Running) {
            return TaskStatus::Running;
        }
    }
    // Every child finished and none was decisive.
    return Finish(decisive == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure);
}

TaskStatus ParallelNode::Finish(TaskStatus result) {
    // Ends the children still running; those already finished are idle and ignore it.
    Halt();
    return result;
}

void ParallelNode::Halt() {
    if (!running_) {
        return;
    }
    running_ = false;
    for (auto& child : children_) {
        child->Halt();
    }
}

TaskStatus RepeaterNode::Tick(TreeInstance& tree) {
    const uint64_t epoch = tree.epoch();
    if (!running_) {
        running_ = true;
        done_ = 0;
    }
    TaskStatus status = child_->Tick(tree);
    if (tree.epoch() != epoch) {
        return TaskStatus::Failure;
    }
    // Success and Failure both count as a finished run. With a count of 3 and a child that
    // finishes on each tick, two ticks return Running and the third returns Success.
    if (status == TaskStatus::Running) {
        return TaskStatus::Running;
    }
    // The next run of the child starts at the next tick, so a child that finishes at once
    // runs once per frame instead of looping here.
    if (forever_ || ++done_ < count_) {
        return TaskStatus::Running;
    }
    running_ = false;
    return TaskStatus::Success;
}

void RepeaterNode::Halt() {
    if (!running_) {
        return;
    }
    running_ = false;
    child_->Halt();
}

TaskStatus InverterNode::Tick(TreeInstance& tree) {
    switch (child_->Tick(tree)) {
        case TaskStatus::Success:
            return TaskStatus::Failure;
        case TaskStatus::Failure:
            return TaskStatus::Success;
        case TaskStatus::Running:
            return TaskStatus::Running;
    }
    return TaskStatus::Failure;
}

TaskStatus WaitNode::Tick(TreeInstance& tree) {
    // The first tick adds no time. Waiting 1 second with 0.4 second frames gives 0, 0.4, 0.8 and
    // 1.2, so the fourth tick succeeds; a wait of 0 succeeds on the first.
    if (!running_) {
        running_ = true;
        elapsed_ = 0;
    } else {
        elapsed_ += tree.deltaTime();
    }
    if (elapsed_ >= seconds_) {
        running_ = false;
        return TaskStatus::Success;
    }
    return TaskStatus::Running;
}

TaskStatus TaskNode::Tick(TreeInstance& tree) {
    const uint64_t epoch = tree.epoch();
    if (!task_->running_) {
        // Marked running before OnStart, so a halt from inside OnStart still ends the run.
        task_->running_ = true;
        task_->OnStart();
        if (tree.epoch() != epoch) {
            return TaskStatus::Failure;
        }
    }
    TaskStatus status = task_->OnTick();
    // After a halt, OnEnd has already run, so it must not run again below.
    if (tree.epoch() != epoch || status == TaskStatus::Running) {
        return status;
    }
    // Cleared before OnEnd, so a halt from inside that hook finds the task idle and does not end
    // it twice.
    task_->running_ = false;
    task_->OnEnd();
    return status;
}

void TaskNode::Halt() {
    if (task_->running_) {
        task_->running_ = false;
        task_->OnEnd();
    }
}

}  // namespace rg
