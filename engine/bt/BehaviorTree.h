#pragma once
// The component that runs a behaviour tree on its object.
//
// The tree runs while it is enabled and the component is enabled on an active object: its root
// is ticked once per frame in the per-frame step (frame step 4), running tasks hear
// OnPhysicsStep in each physics step and OnAfterFrame after routines and timers. When the root
// finishes, a repeating tree starts a new run at the next frame; a non-repeating one disables
// itself.
//
// Enabling the component enables the tree when startWhenEnabled is set. Disabling the tree, or
// the component, or destroying it, ends the running tasks (each hears OnEnd once); the next run
// starts again from the root. An external tree replaces the one in place: the running tasks of
// the old tree end, and the new tree starts at the next tick if the tree is enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/bt/BehaviorTreeAsset.h"
#include "engine/bt/TreeInstance.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace rg {

class BehaviorTree : public Component {
    RG_COMPONENT(BehaviorTree)
  public:
    /// Use `asset` as this component's tree (null: no tree), replacing any tree in place.
    void SetTree(std::shared_ptr<const BehaviorTreeAsset> asset);
    /// Replace the tree in place by an external tree (null: no tree).
    void SetExternalTree(std::shared_ptr<const BehaviorTreeAsset> asset) {
        SetTree(std::move(asset));
    }
    /// Replace the tree in place by the tree asset at resource `path`. A path that does not load
    /// logs an error naming it and keeps the tree in place; returns whether it was replaced.
    bool SetExternalTree(const std::string& path);

    /// Start running the tree (from the root, at the next tick).
    void EnableTree();
    /// Stop the tree; its running tasks end now.
    void DisableTree();
    /// Return whether the tree is enabled (it runs while the component is live, too).
    bool treeEnabled() const { return treeEnabled_; }

    /// Whether enabling the component enables the tree. Default true.
    bool startWhenEnabled() const { return startWhenEnabled_; }
    /// Set whether enabling the component enables the tree.
    void SetStartWhenEnabled(bool start) { startWhenEnabled_ = start; }
    /// Whether a finished tree starts over at the next frame. Default true.
    bool repeat() const { return repeat_; }
    /// Set whether a finished tree starts over at the next frame.
    void SetRepeat(bool repeat) { repeat_ = repeat; }

    /// Return the tree in place, or null.
    TreeInstance* instance() const { return instance_.get(); }
    /// Return the first task of type T in the tree in place, or null.
    template <typename T>
    T* FindTask() const {
        if (instance_) {
            for (const auto& task : instance_->tasks()) {
                if (auto* t = dynamic_cast<T*>(task.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;

  private:
    /// Keeps replaced trees alive until no hook of theirs is on the stack.
    class HookScope {
      public:
        explicit HookScope(BehaviorTree& tree) : tree_(&tree) { ++tree.hookDepth_; }
        ~HookScope();
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

      private:
        BehaviorTree* tree_;
    };

    ResourcePath tree_;  // the tree asset content gives this component
    std::unique_ptr<TreeInstance> instance_;
    std::vector<std::unique_ptr<TreeInstance>> retired_;
    int hookDepth_ = 0;
    bool treeEnabled_ = false;
    bool startWhenEnabled_ = true;
    bool repeat_ = true;
};

}  // namespace rg
