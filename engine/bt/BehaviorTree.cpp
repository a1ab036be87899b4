#include "engine/bt/BehaviorTree.h"

namespace rg {

RG_REGISTER_COMPONENT(BehaviorTree, "BehaviorTree") {
    t.Field("startWhenEnabled", &BehaviorTree::startWhenEnabled_);
    t.Field("repeat", &BehaviorTree::repeat_);
}

BehaviorTree::HookScope::~HookScope() {
    if (--tree_->hookDepth_ == 0) {
        tree_->retired_.clear();
    }
}

void BehaviorTree::SetTree(std::shared_ptr<const BehaviorTreeAsset> asset) {
    HookScope scope(*this);
    if (instance_) {
        instance_->Halt();
        // A task of the old tree may be the caller: free the old tree once its hook returns.
        retired_.push_back(std::move(instance_));
    }
    if (asset) {
        instance_ = std::make_unique<TreeInstance>(std::move(asset), *this);
    }
}

void BehaviorTree::EnableTree() {
    treeEnabled_ = true;
}

void BehaviorTree::DisableTree() {
    HookScope scope(*this);
    treeEnabled_ = false;
    if (instance_) {
        instance_->Halt();
    }
}

void BehaviorTree::OnEnable() {
    if (startWhenEnabled_) {
        EnableTree();
    }
}

void BehaviorTree::OnDisable() {
    DisableTree();
}

void BehaviorTree::OnFrame() {
    HookScope scope(*this);
    if (!treeEnabled_ || !instance_) {
        return;
    }
    TreeInstance* ticked = instance_.get();
    const uint64_t epoch = ticked->epoch();
    TaskStatus status = ticked->Tick();
    // A tree halted or replaced during its own tick reports nothing.
    if (instance_.get() == ticked && ticked->epoch() == epoch && status != TaskStatus::Running &&
        !repeat_) {
        treeEnabled_ = false;
    }
}

void BehaviorTree::OnPhysicsStep() {
    HookScope scope(*this);
    if (treeEnabled_ && instance_) {
        instance_->PhysicsStep();
    }
}

void BehaviorTree::OnAfterFrame() {
    HookScope scope(*this);
    if (treeEnabled_ && instance_) {
        instance_->AfterFrame();
    }
}

}  // namespace rg
