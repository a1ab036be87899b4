/*
 * Shows one level node as complete, not complete or end, following its spawner. Init stores the
 * spawner and index, GetNodeState turns the spawner's flags into a state, and SwitchState dresses
 * the widgets for it. Init reads the state once; a later change in the spawner shows only after
 * another SwitchState.
 */
#include "game/ui/LevelNodeItem.h"

#include <string>

#include "engine/core/GameObject.h"

namespace rg::game {

namespace {

void SetShown(Component* widget, bool shown) {
    if (widget) {
        widget->gameObject().SetActive(shown);
    }
}

}  // namespace

RG_REGISTER_COMPONENT(LevelNodeItem, "LevelNodeItem") {
    // One lambda gives the three sprite fields the same name table, so they accept the same names.
    auto sprite = [&t](const char* name, Sprite LevelNodeItem::*member) {
        t.Field(name, member,
                {{"Plain", Sprite::Plain},
                 {"Rounded", Sprite::Rounded},
                 {"Circle", Sprite::Circle},
                 {"Ring", Sprite::Ring},
                 {"Coin", Sprite::Coin},
                 {"Star", Sprite::Star},
                 {"Check", Sprite::Check},
                 {"Cross", Sprite::Cross},
                 {"Lock", Sprite::Lock},
                 {"Play", Sprite::Play},
                 {"Rifle", Sprite::Rifle},
                 {"Gatling", Sprite::Gatling},
                 {"Rocket", Sprite::Rocket}});
    };
    sprite("completeSprite", &LevelNodeItem::completeSprite);
    sprite("unCompleteSprite", &LevelNodeItem::unCompleteSprite);
    sprite("endSprite", &LevelNodeItem::endSprite);
    t.Field("indexText", &LevelNodeItem::indexText);
    t.Field("image", &LevelNodeItem::image);
    t.Field("completeImage", &LevelNodeItem::completeImage);
}

void LevelNodeItem::Init(LevelNodeSpawner& spawner, int index) {
    node = Ref<LevelNodeSpawner>(&spawner);
    attackIndex = index;
    // The spawner and index must be stored first: the state is read from one and the label from
    // the other.
    SwitchState(GetNodeState());
}

LevelNodeItem::NodeState LevelNodeItem::GetNodeState() const {
    const LevelNodeSpawner* n = node.get();
    if (!n) {
        return NodeState::UnComplete;
    }
    // The end flag wins, so a node with both flags set is End, not Complete.
    if (n->isEnd) {
        return NodeState::End;
    }
    return n->Complete ? NodeState::Complete : NodeState::UnComplete;
}

void LevelNodeItem::SwitchState(NodeState state) {
    state_ = state;
    Text* index = indexText.get();
    // Both extras are hidden first, so each case turns on only its own and End is left with
    // neither.
    SetShown(index, false);
    SetShown(completeImage.get(), false);
    Image* picture = image.get();
    switch (state) {
        case NodeState::Complete:
            if (picture) {
                picture->sprite = completeSprite;
            }
            SetShown(completeImage.get(), true);
            break;
        case NodeState::UnComplete:
            if (picture) {
                picture->sprite = unCompleteSprite;
            }
            if (index) {
                // Indexes count from 0 and labels from 1, so index 0 reads "1".
                index->SetText(std::to_string(attackIndex + 1));
            }
            SetShown(index, true);
            break;
        case NodeState::End:
            if (picture) {
                picture->sprite = endSprite;
            }
            break;
    }
}

}  // namespace rg::game
