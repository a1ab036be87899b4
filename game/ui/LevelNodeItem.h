#pragma once
// One marker of the node strip: a fighting node still ahead (its number), one already left (a
// tick) or the level's end.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/contracts/LevelNodeSpawner.h"

namespace rg::game {

class LevelNodeItem : public Component {
    RG_COMPONENT(LevelNodeItem)
  public:
    /// What a marker shows.
    enum class NodeState { Complete = 0, UnComplete = 1, End = 2 };

    /// Picture of a node already left.
    Sprite completeSprite = Sprite::Circle;
    /// Picture of a node still ahead.
    Sprite unCompleteSprite = Sprite::Ring;
    /// Picture of the end node.
    Sprite endSprite = Sprite::Star;
    /// The node's number (fighting nodes still ahead only).
    Ref<Text> indexText;
    /// The marker's picture.
    Ref<Image> image;
    /// The tick over a node already left.
    Ref<Image> completeImage;
    /// The node this marker stands for.
    Ref<LevelNodeSpawner> node;
    /// Position of this marker in the strip, from 0.
    int attackIndex = 0;

    /// Keep the node and the marker's position and show the node's state.
    void Init(LevelNodeSpawner& node, int attackIndex);
    /// Show `state`.
    void SwitchState(NodeState state);
    /// Return the state shown last.
    NodeState state() const { return state_; }

  private:
    /// Return the state of the stored node (UnComplete when it is gone).
    NodeState GetNodeState() const;

    NodeState state_ = NodeState::UnComplete;
};

}  // namespace rg::game
