/*
 * Ties a component's life cycle to the behaviour tree it runs: the tree comes from the component's
 * own resource path or from a caller, and the enable, frame and physics callbacks drive it. Code
 * that can run a task's hook holds a HookScope, because that hook may call back in here and
 * replace the tree whose code is still on the stack. Replaced trees wait in retired_ until the
 * outermost scope closes.
 */
#include "engine/bt/BehaviorTree.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rg {
namespace {

std::shared_ptr<const BehaviorTreeAsset> LoadTree(Engine& engine, const std::string& path) {
    auto* resources = engine.GetSystem<Resources>();
    if (!resources) {
        log::Error("no resource service to load the tree \"{}\"", path);
        return nullptr;
    }
    try {
        return resources->Load<BehaviorTreeAsset>(path);
    } catch (const ContentError& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
}

}  // namespace

RG_REGISTER_COMPONENT(BehaviorTree, "BehaviorTree") {
    t.Field("tree", &BehaviorTree::tree_, "tree");
    t.Field("startWhenEnabled", &BehaviorTree::startWhenEnabled_);
    t.Field("repeat", &BehaviorTree::repeat_);
}

BehaviorTree::HookScope::~HookScope() {
    // Scopes nest when a hook calls SetTree or DisableTree, so only the outermost one, taking the
    // depth from 1 to 0, frees the trees.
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

bool BehaviorTree::SetExternalTree(const std::string& path) {
    auto asset = LoadTree(engine(), path);
    if (!asset) {
        return false;
    }
    SetTree(std::move(asset));
    return true;
}

void BehaviorTree::OnCreate() {
    // A tree set earlier wins over the path; a failed load passes null on, leaving the component
    // without a tree.
    if (!tree_.path.empty() && !instance_) {
        SetTree(LoadTree(engine(), tree_.path));
    }
}

void BehaviorTree::EnableTree() {
    treeEnabled_ = true;
}

void BehaviorTree::DisableTree() {
    HookScope scope(*this);
    // Cleared before Halt, so an OnEnd that it runs already reads treeEnabled() as false.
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
    // Read before the tick, since a hook may halt the tree and move its epoch. The scope keeps a
    // replaced tree alive, so ticked stays valid below.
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
