/*
 * Turns a parsed behavior tree asset into runnable nodes and task objects, then drives them. The
 * constructor builds the whole tree once, and later ticks and halts enter at the root and pass
 * down through the nodes. The per-frame hooks skip the nodes and walk the flat task list instead.
 * Nodes and instance share the epoch counter and each task's running flag.
 */
#include "engine/bt/TreeInstance.h"

#include "engine/bt/BehaviorTree.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/bt/TreeNodes.h"
#include "engine/core/Engine.h"

namespace rg {

using Kind = BehaviorNodeDef::Kind;

TreeInstance::TreeInstance(std::shared_ptr<const BehaviorTreeAsset> asset, BehaviorTree& component)
    : asset_(std::move(asset)), component_(&component) {
    root_ = Build(asset_->root(), component);
}

// Defined here because the header only forward-declares TreeNode, and destroying the root needs
// the complete type.
TreeInstance::~TreeInstance() = default;

std::unique_ptr<TreeNode> TreeInstance::Build(const BehaviorNodeDef& def, BehaviorTree& component) {
    std::vector<std::unique_ptr<TreeNode>> children;
    // Tasks are collected depth first, so tasks() lists them in the order the tree reads.
    if (def.kind == Kind::Task) {
        // The instance owns the task and the node only points at it. Each task has its own
        // allocation, so that pointer holds while the task list grows.
        std::unique_ptr<Task> task = def.task->Create();
        task->tree_ = &component;
        for (const auto& [name, value] : def.fields.items()) {
            def.task->SetField(*task, name, value);  // checked when the asset was parsed
        }
        Task& ref = *task;
        tasks_.push_back(std::move(task));
        return std::make_unique<TaskNode>(ref);
    }
    for (const BehaviorNodeDef& child : def.children) {
        children.push_back(Build(child, component));
    }
    switch (def.kind) {
        case Kind::Sequence:
            return std::make_unique<OrderedNode>(std::move(children), false);
        case Kind::Selector:
            return std::make_unique<OrderedNode>(std::move(children), true);
        case Kind::Parallel:
            return std::make_unique<ParallelNode>(std::move(children), def.policy);
        case Kind::Repeater:
            // Repeater and inverter take the first child, so their definition must have at least
            // one.
            return std::make_unique<RepeaterNode>(std::move(children.front()), def.count,
                                                  def.forever);
        case Kind::Inverter:
            return std::make_unique<InverterNode>(std::move(children.front()));
        case Kind::Wait:
            return std::make_unique<WaitNode>(def.seconds);
        case Kind::Task:
            break;
    }
    return nullptr;
}

TaskStatus TreeInstance::Tick() {
    return root_->Tick(*this);
}

void TreeInstance::Halt() {
    // Nodes still on the call stack compare this with the value they saved and back out.
    ++epoch_;
    root_->Halt();
}

void TreeInstance::PhysicsStep() {
    // By index: a hook may halt the tree, after which no task reads as running.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->running_) {
            tasks_[i]->OnPhysicsStep();
        }
    }
}

void TreeInstance::AfterFrame() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->running_) {
            tasks_[i]->OnAfterFrame();
        }
    }
}

bool TreeInstance::running() const {
    return root_->running();
}

double TreeInstance::deltaTime() const {
    return component_->engine().time().deltaTime;
}

}  // namespace rg
