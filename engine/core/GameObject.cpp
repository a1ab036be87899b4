/*
 * Keeps a scene object's own state and passes changes that concern the rest of the scene to the
 * engine. An activity change settles the cached flags down the subtree before the engine is told.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace rg {

GameObject::GameObject(Engine& engine, ObjectId id, std::string name, Scene& scene)
    : engine_(&engine), id_(id), name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::UpdateActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool active = active_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A child's flag depends only on its own active_ and this cached value, so an unchanged value
    // ends the walk here.
    if (active == activeInHierarchy_) {
        return;  // everything below already agrees
    }
    // Stored before the loop because each child reads its parent's cached flag.
    activeInHierarchy_ = active;
    for (Transform* child : transform_.children()) {
        child->gameObject().UpdateActiveInHierarchy();
    }
}

void GameObject::SetActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    UpdateActiveInHierarchy();
    engine_->NoteHierarchyChange();
    engine_->RefreshTree(*this);
}

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    engine_->NoteHierarchyChange();
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers saturate: 40 becomes 31 and -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

bool GameObject::destroyRequested() const {
    // Climbing to the root lets a request on an ancestor count without marking its descendants.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject().destroyRequested_ || t->gameObject().destroying_) {
            return true;
        }
    }
    return false;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    engine_->AttachComponent(*this, std::move(component));
    return ref;
}

}  // namespace rg
